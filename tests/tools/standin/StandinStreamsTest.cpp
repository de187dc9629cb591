/*
 * Checks how rooms map to stream names and which keys may publish to them. The first tests drive
 * StandinStreams directly from a small seed, taking keys out of the publish addresses it hands out
 * and giving them back to checkPublish. The fixture tests then go through a whole service,
 * comparing its room list with the same play addresses and posting the publish callbacks over
 * HTTP.
 */
#include "StandinStreams.h"
#include "StandinTestSupport.h"

#include "RunLoop.h"

#include <QJsonDocument>

#include <QUrl>
#include <QUrlQuery>

namespace
{

// Room 10001 is left out on purpose of the mapping, so it stands for a room that has no feed.
QVariantMap streamsSeedOfTest()
{
    return { { "feeds", QStringList { "feed1", "feed2" } },
        { "rooms", QVariantMap { { "10201", "feed1" }, { "10202", "feed2" } } } };
}

QString keyOfPublishUrl(const QString &url)
{
    return QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded);
}

TEST(StandinStreamsTest, SeededRoomsShareFeedsAndOthersPlayTheirOwnStream)
{
    StandinStreams streams(streamsSeedOfTest());
    streams.setRtmpBase("rtmp://127.0.0.1:1935/live/");
    const struct {
        QString roomId;
        QString playUrl;
    } cases[] = {
        { "10201", "rtmp://127.0.0.1:1935/live/feed1" },
        { "10202", "rtmp://127.0.0.1:1935/live/feed2" },
        { "10001", "rtmp://127.0.0.1:1935/live/10001" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(streams.playUrl(c.roomId), c.playUrl) << c.roomId.toStdString();
        EXPECT_TRUE(streams.publishUrl(c.roomId).startsWith(c.playUrl + "?key="))
            << c.roomId.toStdString();
    }
    // 10202 plays feed2, so 50012 now plays feed2 as well.
    streams.shareStream("50012", "10202");
    streams.shareStream("50013", "10001"); // not a feed: keeps its own stream
    EXPECT_EQ(streams.playUrl("50012"), "rtmp://127.0.0.1:1935/live/feed2");
    EXPECT_EQ(streams.playUrl("50013"), "rtmp://127.0.0.1:1935/live/50013");
    EXPECT_EQ(streams.feedPublishUrls().size(), 2);
    EXPECT_TRUE(
        streams.feedPublishUrls().value(1).startsWith("rtmp://127.0.0.1:1935/live/feed2?key="));
}

TEST(StandinStreamsTest, OnlyTheRightUnexpiredKeyMayPublish)
{
    auto &loop = platform::RunLoop::main();
    // The clock is frozen before the key is made, so its expiry is reached only through the
    // advance calls below.
    loop.useManualClock();
    StandinStreams streams(streamsSeedOfTest());
    const QString key = keyOfPublishUrl(streams.publishUrl("10001"));
    QString tampered = key;
    // Swaps the last character for one that surely differs: 0 becomes 1, anything else becomes 0.
    tampered[tampered.size() - 1] = tampered.endsWith('0') ? '1' : '0';
    // A key is an expiry, a dash and a signature. Only the number before the first dash is raised
    // by one, so the old signature no longer fits.
    const QString laterExpiry
        = QString::number(key.section('-', 0, 0).toLongLong() + 1) + '-' + key.section('-', 1);
    const struct {
        const char *what;
        QString stream;
        QString key;
        bool allowed;
    } cases[] = {
        { "its own key", "10001", key, true },
        { "another stream's key", "feed1", key, false },
        { "a changed signature", "10001", tampered, false },
        { "a moved expiry", "10001", laterExpiry, false },
        { "no key", "10001", "", false },
        { "no signature", "10001", key.section('-', 0, 0), false },
        { "garbage", "10001", "x-y", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(streams.checkPublish(c.stream, c.key), c.allowed) << c.what;

    // The lifetime's end is exclusive: one millisecond before it the key still passes, exactly at
    // it the key is refused.
    loop.advance(StandinStreams::kKeyLifetimeMs - 1);
    EXPECT_TRUE(streams.checkPublish("10001", key)) << "still within its time";
    loop.advance(1);
    EXPECT_FALSE(streams.checkPublish("10001", key)) << "expired";
    EXPECT_TRUE(streams.checkPublish("10001", keyOfPublishUrl(streams.publishUrl("10001"))))
        << "a fresh address works again";
    // The main loop is shared with other tests, so the real clock must come back. The checks above
    // are all EXPECTs, so a failure still reaches this line.
    loop.useSystemClock();
}

TEST(StandinStreamsTest, KeysOfAnotherRunAreRefused)
{
    // Both get the same seed, so a key can't follow from the seed and stream name alone.
    StandinStreams one(streamsSeedOfTest());
    StandinStreams other(streamsSeedOfTest());
    EXPECT_FALSE(other.checkPublish("feed1", keyOfPublishUrl(one.feedPublishUrls().value(0))));
}

// GoogleTest wants one fixture class per suite, and StandinStreamsTest is already used by plain
// TESTs, so the tests needing a service get their own name.
class StandinStreamsListTest : public standintest::StandinTest
{
};

TEST_F(StandinStreamsListTest, ListedLiveRoomsPlayTheAddressTheStreamsHandOut)
{
    service.streams().setRtmpBase("rtmp://127.0.0.1:1999/live");
    int live = 0;
    for (const QVariant &room : service.roomLists().roomsOfKind(2)) {
        const QVariantMap map = room.toMap();
        if (!map.contains("streamUrl"))
            continue;
        ++live;
        const QString roomId = map.value("roomId").toString();
        EXPECT_EQ(map.value("streamUrl").toString(), service.streams().playUrl(roomId))
            << roomId.toStdString();
        // The seeded user's own room and its copies keep their own streams.
        const bool own = map.value("nickname").toString().startsWith(QStringLiteral("小明"));
        // Checked both ways: own rooms must not play a feed, and the other listed ones must.
        EXPECT_EQ(service.streams().streamName(roomId).startsWith("feed"), !own)
            << roomId.toStdString();
    }
    // Rooms without an address were skipped, so this proves the loop really compared many.
    EXPECT_GT(live, 100);
}

// nginx's callbacks, as nginx posts them: the publish address's query appended.
TEST_F(StandinStreamsListTest, PublishCallbackLetsOnlyTheRightKeyThrough)
{
    auto &streams = service.streams();
    const QString key = keyOfPublishUrl(streams.publishUrl("10001"));
    const auto callback = [this](const QString &call, const QString &name, const QString &sentKey) {
        QNetworkRequest request(QUrl(service.httpBase() + "rtmp/" + call));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QUrlQuery form { { "call", call }, { "app", "live" }, { "name", name },
            { "type", "live" } };
        // A null key leaves the field out of the form; an empty one would still be sent.
        if (!sentKey.isNull())
            form.addQueryItem("key", sentKey);
        static QNetworkAccessManager manager;
        QNetworkReply *reply = manager.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
        lqtest::waitUntil([reply] { return reply->isFinished(); });
        // Deletion waits for the event loop, so the status can still be read on the next line.
        reply->deleteLater();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    const struct {
        QString call;
        QString name;
        QString key;
        int status;
    } cases[] = {
        { "publish", "10001", "1-00", 403 },
        { "publish", "10001", QString(), 403 },
        { "publish", "feed1", key, 403 },
        { "publish", "10001", key, 200 },
        { "publish_done", "10001", QString(), 200 },
        { "play", "10001", key, 404 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(callback(c.call, c.name, c.key), c.status)
            << c.call.toStdString() << ' ' << c.name.toStdString();

    // Six calls leave five events: the play call, answered 404, isn't recorded.
    QStringList seen;
    for (const auto &e : streams.events())
        seen << e.call + ' ' + e.stream + (e.accepted ? " ok" : " refused");
    EXPECT_EQ(seen,
        QStringList({ "publish 10001 refused", "publish 10001 refused", "publish feed1 refused",
            "publish 10001 ok", "publish_done 10001 ok" }));
    EXPECT_LT(streams.publishingSinceMs("10001"), 0) << "done";
    // The same key passes a second time, so a publisher can reconnect with it after publish_done.
    EXPECT_EQ(callback("publish", "10001", key), 200);
    EXPECT_GT(streams.publishingSinceMs("10001"), 0);
}

} // namespace
