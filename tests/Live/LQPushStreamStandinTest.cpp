/*
 * Runs the anchor's push view against a local service that plays the room socket, the publish
 * callbacks and the log upload. One test calls the view's state handler and posts the publish
 * callback itself, so it can time the stream-up messages on the test clock. The others push real
 * video to a private nginx, which asks the service whether a key is good. They wait on the
 * service's recorded events and on the view's own log to follow refusals, reconnects and the
 * upload after a stop.
 */
#include "LQPushStreamView.h"

#include "LQNotificationObserver.h"
#include "LQSocketBarCenter.h"
#include "LQSocketBarHelper.h"
#include "LQSocketSession.h"
#include "RtmpTestServer.h"
#include "StandinRoomSocketServer.h"
#include "StandinSessionFixture.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

using media::StreamPublisher;

namespace
{

constexpr auto kAnchorRoom = "10001";

// The anchor's broadcast view against the stand-in (room socket, nginx's
// publish callbacks, the log upload) and, where video flows, a private nginx.
class PushStandinTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        signIn("10001", "standin-token-10001");
        // The socket session takes its credentials from here and not from signIn(), so both must
        // name the same user.
        LQSocketSession::setProvider([] {
            return LQSocketCredentials { "10001", "standin-token-10001", "DEVICE", "" };
        });
        // The bar centre is one shared instance; the reset keeps a connection of an earlier test
        // out of this one.
        LQSocketBarCenter::resetInstance();
    }
    void TearDown() override
    {
        // The view goes before the socket and the service it talks to.
        view.reset();
        observer.removeAll();
        LQSocketBarCenter::resetInstance();
        LQSocketSession::setProvider({});
        StandinSessionTest::TearDown();
    }

    void enterAnchorRoom()
    {
        bool entered = false;
        // Observed before connecting, so that the notification cannot arrive unheard.
        observer.observe(
            QStringLiteral("10000"), [&entered](const LQNotification &) { entered = true; });
        LQSocketBarCenter::socketConnectWithHost("127.0.0.1", service.port("room"), [](bool ok) {
            if (ok)
                LQSocketBarHelper::socketEnterChatBarWithRoomId(kAnchorRoom, "", 0);
        });
        ASSERT_TRUE(settle(entered));
        // The handler writes to the local variable entered, so it has to be gone before this
        // method returns.
        observer.removeAll();
    }

    void makeView(const QString &url)
    {
        auto model = std::make_shared<LQStreamModel>();
        model->vdoid = QStringLiteral("vdo-10001");
        model->url = url;
        model->fr = QStringLiteral("15");
        model->vbr = QStringLiteral("400");
        model->abr = QStringLiteral("48");
        model->resolution = QStringLiteral("0");
        model->encode = QStringLiteral("1");
        view = std::make_shared<LQPushStreamView>(QRectF(0, 0, 375, 667));
        // Comes back as livingType in the body of the stream-up message, next to the model's
        // vdoid.
        view->setLivingType(1);
        view->setPushStreamModel(model);
    }

    // What nginx posts when a publisher asks for the stream.
    int reportPublish(const QString &stream, const QString &key)
    {
        static QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(service.httpBase() + QStringLiteral("rtmp/publish")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QUrlQuery form { { "call", "publish" }, { "app", "live" }, { "name", stream },
            { "key", key } };
        QNetworkReply *reply = manager.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
        // On a timeout the status attribute is not set and the method returns 0.
        lqtest::waitUntil([reply] { return reply->isFinished(); });
        // Deletion waits for the event loop, so the reply can still be read on the next line.
        reply->deleteLater();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    QList<StandinRoomSocketServer::LiveFrame> liveFrames()
    {
        return service.roomSocket().liveFrames();
    }
    bool settleFrames(int count)
    {
        // Waits for at least this many frames, so a test that must rule out extra ones has to
        // check the exact size itself.
        return lqtest::waitUntil([&] { return liveFrames().size() >= count; });
    }

    std::shared_ptr<LQPushStreamView> view;
    LQNotificationObserver observer;
};

QString keyOfUrl(const QString &url)
{
    return QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded);
}

} // namespace

TEST_F(PushStandinTest, StreamUpRepeatsUntilTheRoomSocketHeardOfThePublish)
{
    // The room socket learns of a publish two seconds late, which leaves room for one more
    // unanswered repeat.
    service.roomSocket().setStreamUpDelayMs(2000);
    enterAnchorRoom();
    const QString url = service.streams().publishUrl(kAnchorRoom);
    makeView(url);

    // Called directly, so no video has to flow in this test.
    view->onStreamStateChange(StreamPublisher::State::Connected, 0);
    ASSERT_TRUE(settleFrames(1));
    // The connection is followed at once by a state message, and the stream-up message 11000 comes
    // one second later.
    EXPECT_EQ(liveFrames()[0].cid, 11004);
    EXPECT_EQ(liveFrames()[0].body, QVariantMap({ { "state", "0" } }));
    advance(1000);
    ASSERT_TRUE(settleFrames(2));
    EXPECT_EQ(liveFrames()[1].cid, 11000);
    EXPECT_EQ(liveFrames()[1].body, QVariantMap({ { "vdoid", "vdo-10001" }, { "livingType", 1 } }));
    EXPECT_EQ(liveFrames()[1].roomId, kAnchorRoom);

    // The publish is accepted at about 1000 ms on the test clock, so the socket knows of it from
    // about 3000.
    ASSERT_EQ(reportPublish(kAnchorRoom, keyOfUrl(url)), 200);
    advance(1000); // one second after the publish: still early
    ASSERT_TRUE(settleFrames(3));
    // Still running, because the third frame got no answer.
    EXPECT_TRUE(view->pushSuccessTimer.active());
    advance(1000); // answered now
    ASSERT_TRUE(settleFrames(4));
    ASSERT_TRUE(lqtest::waitUntil([&] { return !view->pushSuccessTimer.active(); }));

    // No 11000 after the answer: a round trip three seconds on finds none.
    advance(3000);
    bool online = false;
    observer.observe(QStringLiteral("10021"), [&online](const LQNotification &) { online = true; });
    // The reply to this request shows that the socket has handled what was sent before it, so a
    // late 11000 would already be in the list.
    LQSocketBarHelper::socketGetOnlineuser(1);
    ASSERT_TRUE(settle(online));
    // One 11004 and three 11000.
    EXPECT_EQ(liveFrames().size(), 4);
}

// Real time from here on: the publisher encodes and sends as it goes.
class PushNginxTest : public PushStandinTest
{
protected:
    void SetUp() override
    {
        PushStandinTest::SetUp();
        // Encoding and nginx run in real time, which a hand-moved clock would not keep up with.
        platform::RunLoop::main().useSystemClock();
        nginxServer = std::make_unique<lqtest::RtmpTestServer>(service.httpBase());
        ASSERT_TRUE(nginx().start());
        // From now on the URLs that the service hands out lead to this nginx.
        service.streams().setRtmpBase(nginx().base());
    }
    void TearDown() override
    {
        if (view)
            view->destory();
        PushStandinTest::TearDown();
        nginxServer.reset();
    }
    lqtest::RtmpTestServer &nginx() { return *nginxServer; }
    // Counts the events of the whole test so far, so callers pass a running total and not the
    // number of new ones.
    bool published(bool accepted, int count)
    {
        return lqtest::waitUntil(
            [&] {
                int n = 0;
                for (const auto &e : service.streams().events())
                    n += e.call == QLatin1String("publish") && e.accepted == accepted;
                return n >= count;
            },
            10000);
    }
    bool logged(const QString &text, int timeoutMs = 10000)
    {
        return lqtest::waitUntil([&] { return view->logString.contains(text); }, timeoutMs);
    }
    // Made once the stand-in listens: nginx calls it back.
    std::unique_ptr<lqtest::RtmpTestServer> nginxServer;
};

TEST_F(PushNginxTest, AWrongOrExpiredKeyIsRefusedWithItsCode)
{
    const QString url = service.streams().publishUrl(kAnchorRoom);
    const QString key = keyOfUrl(url);
    // The good key was read before this change; the URL requested next is made with a lifetime
    // that is already over.
    service.streams().setKeyLifetimeMs(-1);
    const QString expired = service.streams().publishUrl(kAnchorRoom);
    // The first address has a key of the right length with its last two characters replaced; the
    // second has an untouched key that came too late.
    const QString cases[] = {
        service.streams().playUrl(kAnchorRoom) + QStringLiteral("?key=") + key.left(key.size() - 2)
            + "00",
        expired,
    };
    int refused = 0;
    for (const QString &bad : cases) {
        makeView(bad);
        view->startPush();
        // The total grows by one per case, so the second pass cannot be satisfied by the first
        // one's refusal.
        ASSERT_TRUE(published(false, ++refused)) << "nginx asked the stand-in";
        ASSERT_TRUE(logged(QStringLiteral("publish error %1").arg(StreamPublisher::InternalError)));
        // A negative time means that the room is not being published.
        EXPECT_LT(service.streams().publishingSinceMs(kAnchorRoom), 0);
        view->destory();
    }
}

TEST_F(PushNginxTest, NginxStoppedAndStartedUnderAPublishAndTheUploadedLogHoldsNoKey)
{
    const QString url = service.streams().publishUrl(kAnchorRoom);
    makeView(url);
    view->startPush();
    ASSERT_TRUE(published(true, 1));
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return view->gpuStreamerKit->state() == StreamPublisher::State::Connected; }));

    nginx().stopServer();
    // The broken connection has to show in the log before the failed restarts are counted.
    ASSERT_TRUE(
        logged(QStringLiteral("publish error %1").arg(StreamPublisher::ConnectionBreak), 15000));
    // Restarts go on against the dead server, but not in a tight loop.
    QDeadlineTimer down(4000);
    // Waiting here, instead of sleeping, lets the view's restarts go on. The limit of 5000 is
    // above the 4000 of the deadline, so the deadline ends the wait.
    lqtest::waitUntil([&] { return down.hasExpired(); }, 5000);
    const int attempts = int(view->logString.count(
        QStringLiteral("publish error %1").arg(StreamPublisher::ConnectFailed)));
    EXPECT_GE(attempts, 2);
    EXPECT_LE(attempts, 6);

    ASSERT_TRUE(nginx().restartServer());
    // The second accepted publish in all, the first being the one before nginx was stopped.
    ASSERT_TRUE(published(true, 2)) << "connected again";
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return view->gpuStreamerKit->state() == StreamPublisher::State::Connected; }));

    // Stopping sends the log, which the service keeps among its received requests.
    view->stopPush();
    QByteArray uploaded;
    ASSERT_TRUE(lqtest::waitUntil([&] {
        for (const StandinHttpRequest &request : service.api().received())
            if (request.path == QLatin1String("stat/pushlive.html") && !request.parts.isEmpty())
                uploaded = request.parts.first().data;
        return !uploaded.isEmpty();
    }));
    // The address without its key must be there; this also shows that the two checks below look at
    // a log that does mention the stream.
    EXPECT_TRUE(uploaded.contains(service.streams().playUrl(kAnchorRoom).toUtf8()))
        << uploaded.toStdString();
    EXPECT_FALSE(uploaded.contains(keyOfUrl(url).toUtf8())) << uploaded.toStdString();
    // Catches any key parameter, also one in encoded or shortened form, which the check for the
    // exact key would miss.
    EXPECT_FALSE(uploaded.contains("key=")) << uploaded.toStdString();
}
