#include "BitrateAdaptation.h"
#include "RetryBackoff.h"
#include "UrlPolicy.h"

#include "TestSupport.h"

using namespace media;

TEST(UrlPolicy, PlayAndPublishAddresses)
{
    // publish: also whether the player names FLV as the container (an HTTP
    // address may be an HLS playlist, so its container is still guessed).
    struct Case {
        const char *url;
        bool play;
        bool publish;
    };
    const Case cases[] = {
        { "rtmp://127.0.0.1:1935/live/a?key=1", true, true },
        { "rtmps://live.example.com/live/a", true, true },
        { "RTMP://127.0.0.1/live/a", true, true },
        { "http://127.0.0.1/hls/a.m3u8", true, false },
        { "https://cdn.example.com/a.flv", true, false },
        { "file:///etc/passwd", false, false },
        { "/tmp/stream.flv", false, false },
        { "concat:/a.flv|/b.flv", false, false },
        { "subfile,,start,0,end,0,,:/a.flv", false, false },
        { "pipe:0", false, false },
        { "data:video/flv;base64,AAAA", false, false },
        { "tcp://127.0.0.1:1935", false, false },
        { "rtmp:///live/a", false, false },
        { "", false, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UrlPolicy::allowsPlay(QString::fromUtf8(c.url)), c.play) << c.url;
        EXPECT_EQ(UrlPolicy::allowsPublish(QString::fromUtf8(c.url)), c.publish) << c.url;
        EXPECT_EQ(UrlPolicy::carriesFlv(QString::fromUtf8(c.url)), c.publish) << c.url;
    }
}

TEST(UrlPolicy, LogFormsLoseUserAndQuery)
{
    const std::pair<const char *, const char *> cases[] = {
        { "rtmp://127.0.0.1:1935/live/r1?key=abc&t=9", "rtmp://127.0.0.1:1935/live/r1" },
        { "rtmp://user:pw@host/live/r1", "rtmp://host/live/r1" },
        { "https://h/a.m3u8#frag", "https://h/a.m3u8" },
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(UrlPolicy::forLog(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(UrlPolicy::redactText(
                  QStringLiteral("Server error: rtmp://u:p@h:1/live/x?key=s3cret failed")),
        QStringLiteral("Server error: rtmp://h:1/live/x failed"));
}

TEST(RetryBackoff, AtOnceThenGrowingToCapResetBySuccess)
{
    RetryBackoff backoff;
    const qint64 expected[] = { 0, 500, 1000, 2000, 4000, 4000 };
    for (qint64 delay : expected)
        EXPECT_EQ(backoff.nextDelayMs(), delay);
    backoff.reset();
    EXPECT_EQ(backoff.nextDelayMs(), 0);
    EXPECT_EQ(backoff.nextDelayMs(), 500);
}

TEST(BitrateAdaptation, RuleTable)
{
    struct Case {
        AdaptationInput in;
        int kbps;
        NetEvent event;
    };
    const Case cases[] = {
        // clear link with room: +10 % (at least 50), capped at max
        { { .currentKbps = 800,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 40,
              .throughputKbps = 5000 },
            880, NetEvent::BitrateRaising },
        { { .currentKbps = 300,
              .minKbps = 200,
              .maxKbps = 1200,
              .backlogMs = 0,
              .throughputKbps = 5000 },
            350, NetEvent::BitrateRaising },
        { { .currentKbps = 1180,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 0,
              .throughputKbps = 5000 },
            1200, NetEvent::BitrateRaising },
        { { .currentKbps = 1200,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 0,
              .throughputKbps = 5000 },
            1200, NetEvent::None },
        // growing backlog or a slow link: -20 %, floored at min
        { { .currentKbps = 800,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 700,
              .throughputKbps = 5000 },
            640, NetEvent::BitrateDropping },
        { { .currentKbps = 800,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 100,
              .throughputKbps = 600 },
            640, NetEvent::BitrateDropping },
        { { .currentKbps = 450,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 700,
              .throughputKbps = 0 },
            400, NetEvent::BitrateDropping },
        { { .currentKbps = 400,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 700,
              .throughputKbps = 0 },
            400, NetEvent::None },
        // a long backlog: bad network, halved, floored
        { { .currentKbps = 1000,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 2000,
              .throughputKbps = 100 },
            500, NetEvent::BadNetwork },
        { { .currentKbps = 600,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 5000,
              .throughputKbps = 0 },
            400, NetEvent::BadNetwork },
        // in between: unchanged
        { { .currentKbps = 800,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 300,
              .throughputKbps = 5000 },
            800, NetEvent::None },
        { { .currentKbps = 800,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 50,
              .throughputKbps = 850 },
            800, NetEvent::None },
        // a rate outside the bounds is brought inside them
        { { .currentKbps = 2000,
              .minKbps = 400,
              .maxKbps = 1200,
              .backlogMs = 300,
              .throughputKbps = 5000 },
            1200, NetEvent::None },
    };
    for (const Case &c : cases) {
        const AdaptationResult r = adaptBitrate(c.in);
        EXPECT_EQ(r.kbps, c.kbps) << "rate " << c.in.currentKbps << " backlog " << c.in.backlogMs
                                  << " link " << c.in.throughputKbps;
        EXPECT_EQ(int(r.event), int(c.event)) << "rate " << c.in.currentKbps << " backlog "
                                              << c.in.backlogMs << " link " << c.in.throughputKbps;
    }
}
