// The demo's and the tests' levers on the stand-in ("standin/...") answer only
// a POST carrying the run's key: a page the client shows can fetch any
// loopback address, and must not restart the service or play pushes.
#include "StandinMessageSocketServer.h"
#include "StandinTestSupport.h"

namespace
{

// Each test gets a service of its own with the demo levers switched on by demoPushes. The helpers
// return the HTTP status because a refusal shows there, as 405 or 403, and not only in the reply's
// code.
class StandinControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StandinService::Options options;
        options.demoPushes = true;
        demo.emplace(options);
        ASSERT_TRUE(demo->start());
    }

    // A form POST without the client's common parameters; the HTTP status and
    // the reply's code.
    std::pair<int, int> postLever(const QString &path, const QVariantMap &params)
    {
        QUrlQuery form;
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            form.addQueryItem(it.key(), it.value().toString());
        QNetworkRequest request(QUrl(demo->httpBase() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply *reply
            = standintest::manager().post(request, form.toString(QUrl::FullyEncoded).toUtf8());
        // The reply finishes only as events are handled, so the status and the body are read after
        // this wait. Without an HTTP answer the status attribute is empty and reads as 0, which
        // matches none of the expected values.
        lqtest::waitUntil([reply] { return reply->isFinished(); });
        // deleteLater only schedules the deletion, so the reply is still valid for the reads in
        // the return statement.
        reply->deleteLater();
        return { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            QJsonDocument::fromJson(reply->readAll()).object().value("code").toInt() };
    }
    int getStatus(const QString &pathAndQuery)
    {
        QNetworkReply *reply
            = standintest::manager().get(QNetworkRequest(QUrl(demo->httpBase() + pathAndQuery)));
        lqtest::waitUntil([reply] { return reply->isFinished(); });
        reply->deleteLater();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    std::optional<StandinService> demo;
};

} // namespace

TEST_F(StandinControlTest, LeversAnswerOnlyAPostWithTheRunsKey)
{
    const QString key = demo->controlKey();
    // The baseline for pushes held for 10001, who has no socket open here: a push that gets
    // through adds one to this count.
    const int waiting = demo->messageSocket().offlineCount(10001);
    ASSERT_GE(key.size(), 32) << "a key nobody guesses";
    EXPECT_NE(StandinService().controlKey(), key) << "a new one each run";

    // The push has to stay the first row, since the accepted call at the end takes its parameters
    // from levers[0].
    const struct {
        const char *path;
        QVariantMap params;
    } levers[] = {
        { "standin/push.html", { { "uid", "10001" }, { "cid", "2034" }, { "body", "{}" } } },
        { "standin/restart.html", { { "downMs", "1" } } },
        { "standin/roompush.html", { { "roomId", "10002" }, { "cid", "1" }, { "body", "{}" } } },
        { "standin/roomgift.html", { { "roomId", "10002" }, { "gid", "105" }, { "num", "1" } } },
        { "standin/hostspush.html", { { "uid", "10001" } } },
        { "standin/textcode.html", { { "phone", "13800000001" } } },
        { "standin/friendapply.html", { { "uid", "10002" }, { "fid", "10001" } } },
        { "standin/payoutcome.html", { { "outcome", "pay" } } },
        { "standin/activitypoints.html", { { "roomId", "10002" }, { "points", "1" } } },
    };
    for (const auto &lever : levers) {
        SCOPED_TRACE(lever.path);
        QUrlQuery query;
        for (auto it = lever.params.constBegin(); it != lever.params.constEnd(); ++it)
            query.addQueryItem(it.key(), it.value().toString());
        query.addQueryItem("controlkey", key);
        EXPECT_EQ(getStatus(lever.path + QStringLiteral("?") + query.toString()), 405)
            << "a GET, even with the key";
        EXPECT_EQ(postLever(lever.path, lever.params).first, 403) << "no key";
        QVariantMap wrong = lever.params;
        // Only the last character changes, so comparing the length or a prefix would not be enough
        // to refuse it: a key ending in 0 gets a 1 there, one ending in 7 gets a 0.
        wrong.insert("controlkey", key.left(key.size() - 1) + (key.endsWith('0') ? '1' : '0'));
        EXPECT_EQ(postLever(lever.path, wrong).first, 403) << "another key";
    }
    // A refusal status alone would not show that the push had no effect; the unchanged count does.
    EXPECT_EQ(demo->messageSocket().offlineCount(10001), waiting) << "nothing was pushed";

    QVariantMap push = levers[0].params;
    push.insert("controlkey", key);
    EXPECT_EQ(postLever("standin/push.html", push), std::make_pair(200, 1));
    EXPECT_EQ(demo->messageSocket().offlineCount(10001), waiting + 1);
}

// lq-standin takes the key from its flag, so the demo can hand it to the tour.
TEST(StandinControlKeyTest, AGivenKeyIsTheOneAsked)
{
    // The service is not started here: the key is settled on construction.
    StandinService::Options options;
    options.controlKey = QStringLiteral("the-run-s-own-key");
    EXPECT_EQ(StandinService(options).controlKey(), "the-run-s-own-key");
}
