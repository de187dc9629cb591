/*
 * Checks two parsers that decide where outside input leads: a push payload becomes a kind with a
 * room id and stream address, and an opened URL becomes a route. Both are table tests that run one
 * input per row. The push rows also check the log, which must gain a line exactly when something
 * was dropped.
 */
#include "LQPushPayload.h"
#include "AppTestSupport.h"
#include "LQOpenURLRoute.h"

#include <QJsonDocument>

namespace
{

using Kind = LQPushPayload::Kind;

// Splices the entry in as raw JSON, so a row can pass an object, a quoted string, an array or
// null.
QVariantMap payload(const QByteArray &jsonEntry)
{
    return QJsonDocument::fromJson("{\"aps\":{\"badge\":3},\"json\":" + jsonEntry + "}")
        .toVariant()
        .toMap();
}

using LQPushPayloadTest = lqtest::ClockTest;

} // namespace

TEST_F(LQPushPayloadTest, ReadsKnownTypesAndIgnoresTheRestWithALogLine)
{
    // Type and uid are accepted as numbers or as strings, and the whole entry may be JSON text
    // inside a string. A bad uid drops the push, while a bad stream address drops just the address
    // and still opens the room.
    struct Case {
        QByteArray json;
        Kind kind;
        QString roomId;
        QString stream;
    } cases[] = {
        { R"({"type":0})", Kind::OpenMessages, "", "" },
        { R"({"type":"0"})", Kind::OpenMessages, "", "" },
        { R"({"type":2033,"uid":10001,"icon":"room/1.jpg","streamUrl":"rtmp://127.0.0.1/live/10001"})",
            Kind::OpenLiveRoom, "10001", "rtmp://127.0.0.1/live/10001" },
        { R"({"type":"2033","uid":"10001"})", Kind::OpenLiveRoom, "10001", "" },
        { R"("{\"type\":2033,\"uid\":7}")", Kind::OpenLiveRoom, "7", "" },
        { R"x({"type":2033,"uid":7,"streamUrl":"javascript:alert(1)"})x", Kind::OpenLiveRoom, "7",
            "" },
        { R"({"type":2033,"uid":7,"streamUrl":"rtmp:///nohost"})", Kind::OpenLiveRoom, "7", "" },
        { R"({"type":2033,"uid":7,"streamUrl":12})", Kind::OpenLiveRoom, "7", "" },
        { R"({"type":2033})", Kind::Ignored, "", "" },
        { R"({"type":2033,"uid":"7; DROP"})", Kind::Ignored, "", "" },
        { R"({"type":2033,"uid":-4})", Kind::Ignored, "", "" },
        { R"({"type":5000})", Kind::Ignored, "", "" },
        { R"({"type":"abc"})", Kind::Ignored, "", "" },
        { R"({"uid":7})", Kind::Ignored, "", "" },
        { R"([1,2])", Kind::Ignored, "", "" },
        { R"(null)", Kind::Ignored, "", "" },
    };
    for (const Case &c : cases) {
        // Cleared for each row, or lines logged by an earlier one would count for this one.
        logLines.clear();
        const LQPushPayload push = LQPushPayload::parse(payload(c.json));
        EXPECT_EQ(int(push.kind), int(c.kind)) << c.json.constData();
        EXPECT_EQ(push.roomId, c.roomId) << c.json.constData();
        EXPECT_EQ(push.streamUrl, c.stream) << c.json.constData();
        // A row with uid 7 and a "javascript:" stream opens room 7 but must log; one with no
        // streamUrl at all has lost nothing and must stay silent.
        const bool dropped
            = c.kind == Kind::Ignored || (c.json.contains("streamUrl") && c.stream.isEmpty());
        EXPECT_EQ(!logLines.isEmpty(), dropped) << c.json.constData();
    }
    EXPECT_EQ(LQPushPayload::parse({}).kind, Kind::Ignored);
}

TEST(LQOpenURLRouteTest, RoutesByHostOnly)
{
    using R = LQOpenURLRoute::Kind;
    // The upper-case SAFEPAY row matches because QUrl lowers the host's case, while "safepay" in
    // the path of an https address does not count.
    struct Case {
        const char *url;
        R kind;
    } cases[] = {
        { "lqalipay://safepay/?ResultStatus=9000", R::AlipayPayment },
        { "lqalipay://platformapi/startapp", R::AlipayAuth },
        { "wxstandin://pay/?ret=0", R::WeChat },
        { "https://example.com/safepay", R::Other },
        { "lqalipay://SAFEPAY/", R::AlipayPayment },
        { "not a url", R::Other },
        { "", R::Other },
    };
    for (const Case &c : cases)
        EXPECT_EQ(int(LQOpenURLRoute::routeFor(QUrl(c.url))), int(c.kind)) << c.url;
}
