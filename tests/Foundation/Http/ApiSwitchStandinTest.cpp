// The API switch against the stand-in's download server: what each answer
// names, and that asking changes nothing.
#include "LQLoginHttpRequest.h"
#include "LQTimeHelper.h"
#include "SignedInStandinTest.h"

namespace
{

// Points the two base addresses away from their real servers for the length of a test. The
// settings are shared by the process, so the old values are kept in saved and put back in
// TearDown.
class ApiSwitchStandinTest : public SignedInStandinTest
{
protected:
    void SetUp() override
    {
        SignedInStandinTest::SetUp();
        for (const char *key : { "api-base", "download-base" })
            saved.insert(key, settings().value(key));
        settings().set("download-base", service.httpBase());
        // The production server stays unreached: nothing applies the answer.
        settings().set("api-base", "https://api.lq.invalid/");
    }
    void TearDown() override
    {
        // The old values return before the base is torn down, so the next test does not inherit
        // this one's addresses.
        for (auto it = saved.begin(); it != saved.end(); ++it)
            settings().set(it.key(), it.value().toString());
        SignedInStandinTest::TearDown();
    }
    static platform::Settings &settings() { return platform::Settings::shared(); }

    // The initial api of -1 differs from the values the cases expect, so an answer that never came
    // cannot pass for one.
    struct Answer {
        int calls = 0;
        QString baseUrl;
        int api = -1;
    };
    Answer ask()
    {
        Answer answer;
        // Taken right before the request, so that it matches the stamp the request puts in its
        // query.
        askedAt = LQTimeHelper::getTimeStampString();
        LQLoginHttpRequest::checkServerStatus([&](const QString &baseUrl, int api) {
            answer = { answer.calls + 1, baseUrl, api };
        });
        EXPECT_TRUE(pumpUntil([&] { return answer.calls > 0; }));
        // This condition is never true, so the pump runs for its full 50 and its result is
        // ignored; a repeated callback would raise calls to 2.
        pumpUntil([] { return false; }, 50); // a second answer would come by now
        return answer;
    }

    QVariantMap saved;
    QString askedAt;
};

} // namespace

TEST_F(ApiSwitchStandinTest, EachAnswerNamesItsServerAndNothingIsApplied)
{
    const struct {
        const char *name;
        std::function<void(StandinApiSwitch &)> serve;
        // The setting's key rather than its address: the expected base is read from the settings
        // in force.
        const char *settingKey;
        int api;
    } cases[] = {
        { "1: the internal test server", [](StandinApiSwitch &s) { s.setApi(1); },
            "api-switch-internal-base", 1 },
        { "2: the test API server", [](StandinApiSwitch &s) { s.setApi(2); },
            "api-switch-test-base", 2 },
        { "0: the test API server too", [](StandinApiSwitch &s) { s.setApi(0); },
            "api-switch-test-base", 0 },
        { "a failed download: production", [](StandinApiSwitch &s) { s.failNext(); }, "api-base",
            0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.serve(service.apiSwitch());
        // The log is emptied for each case, so the single request expected below is this case's
        // own.
        service.api().clearReceived();
        const Answer answer = ask();
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.baseUrl, settings().value(c.settingKey));
        EXPECT_EQ(answer.api, c.api);
        // Asked with the time stamp, so no cache answers for the file.
        const QList<QVariantMap> asked = sent("lq/apiswitch.json");
        ASSERT_EQ(asked.size(), 1);
        // The stamp is looked up as the name of a query parameter, not as a value.
        EXPECT_TRUE(asked[0].contains(askedAt)) << asked[0].keys().join(",").toStdString();
    }
    EXPECT_EQ(settings().value("api-base"), "https://api.lq.invalid/");
    EXPECT_EQ(settings().value("api-switch-internal-base"), "http://127.0.0.1:21900/");
}
