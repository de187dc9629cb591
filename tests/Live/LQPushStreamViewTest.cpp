/*
 * Feeds stream states straight into the push view, steps time by hand, and checks which numbered
 * frames reach the socket and when. The fixture connects the socket and empties its record before
 * handing a stream model to the view, so the frames its tests read are the view's own. The other
 * tests need no socket: they check how code strings become publish settings, how a reply fills the
 * model, what the uploaded log holds and that the preview gets a picture.
 */
#include "LQPushStreamView.h"

#include "MediaTestSupport.h"

#include "Snapshot.h"
#include "SocketTestSupport.h"
#include <QJsonDocument>

using media::StreamPublisher;

namespace
{

class PushViewTest : public SocketCentreTest
{
protected:
    void SetUp() override
    {
        SocketCentreTest::SetUp();
        LQSocketBarCenter::socketConnectWithHost("127.0.0.1", 9100, nullptr);
        net.last()->accept();
        // sent() hands over the frames gathered since its last call, so this drops whatever
        // connecting produced before the view exists.
        sent();
        auto model = std::make_shared<LQStreamModel>();
        model->vdoid = QStringLiteral("vdo-77");
        model->url = QStringLiteral("rtmp://127.0.0.1:1/live/r77?key=s3cret");
        view = std::make_shared<LQPushStreamView>(QRectF(0, 0, 375, 667));
        view->setLivingType(1);
        view->setPushStreamModel(model);
    }
    void TearDown() override
    {
        // The view goes first, while the socket set up by the base fixture still stands.
        view.reset();
        SocketCentreTest::TearDown();
    }
    std::shared_ptr<LQPushStreamView> view;
};

} // namespace

TEST_F(PushViewTest, LiveStateAtOnceThenStreamUpEverySecondUntilAnswered)
{
    view->onStreamStateChange(StreamPublisher::State::Connecting, 0);
    view->onStreamStateChange(StreamPublisher::State::Connected, 0);
    auto frames = sent();
    // No time passes between the two state changes and this check, so both frames went out at
    // once; the one for Connected carries state "0".
    ASSERT_EQ(cids(frames), QList<int>({ 11004, 11004 }));
    EXPECT_EQ(frames[1]->getJsonDict(), QVariantMap({ { "state", "0" } }));
    // The first 11000 is due a full second after Connected: none at 999 ms, one at 1000 ms and the
    // next at 2000 ms.
    advance(999);
    EXPECT_TRUE(sent().isEmpty());
    advance(1);
    frames = sent();
    ASSERT_EQ(cids(frames), QList<int>({ 11000 }));
    EXPECT_EQ(
        frames[0]->getJsonDict(), QVariantMap({ { "vdoid", "vdo-77" }, { "livingType", 1 } }));
    advance(1000);
    EXPECT_EQ(cids(sent()), QList<int>({ 11000 }));
    // The answer comes as a notification named after the frame, halfway between two sends. The
    // clock then runs to 5.5 s, so the repeats due at 3, 4 and 5 s must all stay away.
    advance(500); // the room socket answers at 2.5 s
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("11000"));
    advance(3000);
    EXPECT_TRUE(sent().isEmpty());

    // A reconnection of the same stream says the live runs, not that the stream is up.
    view->onStreamStateChange(StreamPublisher::State::Connected, 0);
    advance(3000);
    EXPECT_EQ(cids(sent()), QList<int>({ 11004 }));
}

TEST_F(PushViewTest, DestoryStopsTheStreamUpRepeat)
{
    view->onStreamStateChange(StreamPublisher::State::Connected, 0);
    advance(1000);
    EXPECT_EQ(cids(sent()), QList<int>({ 11004, 11000 }));
    // No answer has come here, so without this call the next five seconds would bring more 11000
    // frames.
    view->destory();
    advance(5000);
    EXPECT_TRUE(sent().isEmpty());
}

TEST(LQPushStreamViewSettings, CodeTables)
{
    struct Case {
        const char *resolution;
        const char *encode;
        int width;
        int height;
        media::PublishSettings::Encoder encoder;
    };
    using E = media::PublishSettings::Encoder;
    // Codes "0" and "1" share the smallest size, and an unlisted code such as "7" falls back to it
    // too. For the encoder, "0" and "2" both mean Hardware, while an unlisted "9" gives Auto.
    const Case cases[] = {
        { "0", "0", 640, 360, E::Hardware },
        { "1", "1", 640, 360, E::Software },
        { "2", "1", 960, 540, E::Software },
        { "3", "2", 1280, 720, E::Hardware },
        { "7", "9", 640, 360, E::Auto },
        { "", "", 640, 360, E::Auto },
    };
    for (const Case &c : cases) {
        LQStreamModel model;
        model.resolution = QString::fromLatin1(c.resolution);
        model.encode = QString::fromLatin1(c.encode);
        model.fr = QStringLiteral("15");
        model.vbr = QStringLiteral("800");
        model.maxvbr = QStringLiteral("1000");
        model.minvbr = QStringLiteral("300");
        model.abr = QStringLiteral("48");
        model.dynavbr = QStringLiteral("0");
        const media::PublishSettings s = LQPushStreamView::settingsFor(model);
        EXPECT_EQ(s.width, c.width) << c.resolution;
        EXPECT_EQ(s.height, c.height) << c.resolution;
        EXPECT_EQ(int(s.encoder), int(c.encoder)) << c.encode;
        EXPECT_EQ(s.fps, 15);
        EXPECT_EQ(s.videoKbps, 800);
        EXPECT_EQ(s.maxVideoKbps, 1000) << "bounds apply with adaptation off too";
        EXPECT_EQ(s.minVideoKbps, 300);
        EXPECT_EQ(s.audioKbps, 48);
        EXPECT_FALSE(s.adaptive);
        // No model field above is set for the key frame interval, so 5 seconds has to hold
        // whatever the codes are.
        EXPECT_EQ(s.keyFrameIntervalSec, 5.0);
    }
}

TEST(LQStreamModel, ReplyFields)
{
    // The upper-case PORT key must still fill port, and its number becomes text. A rate that is no
    // number, such as "abc", reads as 0.
    auto model = LQBaseModel::initWithJsonDict<LQStreamModel>(QVariantMap {
        { "PORT", 9000 }, { "dynavbr", "1" }, { "fr", "abc" }, { "url", QVariant() } });
    EXPECT_EQ(model->port, QStringLiteral("9000"));
    EXPECT_TRUE(model->isDynamicBitrate());
    EXPECT_EQ(LQStreamModel::number(model->fr), 0);
}

TEST(LQPushStreamViewLog, UploadedLogKeepsNoKey)
{
    auto model = std::make_shared<LQStreamModel>();
    model->url = QStringLiteral("rtmp://127.0.0.1:1/live/r9?key=s3cret-key");
    model->fr = QStringLiteral("15");
    model->vbr = QStringLiteral("500");
    model->abr = QStringLiteral("48");
    LQPushStreamView view(QRectF(0, 0, 375, 667));
    QByteArray uploaded;
    view.setLogUpload([&](const QByteArray &log) { uploaded = log; });
    view.setPushStreamModel(model);
    view.startPush();
    // The publish to port 1 is meant to fail, and the wait ends when that failure shows up in the
    // log, so the log has content before the push is stopped.
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return view.logString.contains(QLatin1String("publish error 4")); }, 8000));
    // The upload handler must have run by the time this returns, since the next lines read its
    // result without waiting. The address is kept up to the path, and the key in the query must be
    // gone.
    view.stopPush();
    EXPECT_TRUE(uploaded.contains("rtmp://127.0.0.1:1/live/r9")) << uploaded.toStdString();
    EXPECT_FALSE(uploaded.contains("s3cret")) << uploaded.toStdString();
    EXPECT_EQ(view.gpuStreamerKit, nullptr);
}

TEST(LQPushStreamViewPreview, ShowsTheFilteredCameraPicture)
{
    LQPushStreamView view(QRectF(0, 0, 375, 667));
    view.enablePreview();
    // The picture arrives some time after the preview is enabled, so the snapshot waits for a
    // bitmap; no stream model or push is needed for it.
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return !view.previewView()->image().bitmap().isNull(); }, 5000));
    saveSnapshot(ui::snapshot(view), QStringLiteral("push-stream-preview"));
    view.destory();
}
