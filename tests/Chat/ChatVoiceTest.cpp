// Hold-to-talk and voice messages, on the hand clock, against the stand-in.
#include "../Foundation/Http/SignedInStandinTest.h"
#include "InputBarTestSupport.h"

#include "Button.h"
#include "ImageView.h"
#include "LQChatVoiceCell.h"
#include "LQChatVoiceView.h"
#include "LQNotificationCenter.h"
#include "LQRecordingAnimateView.h"
#include "Label.h"
#include "Settings.h"
#include "StandinService.h"
#include "VoiceCodec.h"
#include "VoiceRecorder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

using namespace inputbartest;

namespace
{

class VoiceTaker : public LQChatVoiceViewDelegate
{
public:
    // Lengths are appended, so a second delivery would show up as an extra entry; data and path
    // keep just the latest one.
    QStringList lengths;
    QByteArray data;
    QString path;
    void sendVoiceData(LQChatVoiceView &, const QByteArray &bytes, const QString &length,
        const QString &voicePath) override
    {
        lengths << length;
        data = bytes;
        path = voicePath;
    }
};

class ChatVoicePanelTest : public InputBarTest
{
protected:
    void SetUp() override
    {
        InputBarTest::SetUp();
        panel = std::make_shared<LQChatVoiceView>(QRectF(0, 387, 375, 216));
        panel->delegate = &taker;
        body->addSubview(panel);
        panel->layoutIfNeeded();
        // The observer is registered under this fixture and its callback captures it, so TearDown
        // has to remove it before the fixture goes away.
        LQNotificationCenter::addNotificationWithObserver(
            this, "notificationVoiceStop", [this](const LQNotification &) { ++stops; });
    }
    void TearDown() override
    {
        LQNotificationCenter::removeNotificationWithObserver(this);
        panel.reset();
        InputBarTest::TearDown();
    }

    VoiceTaker taker;
    int stops = 0;
    std::shared_ptr<LQChatVoiceView> panel;
};

TEST_F(ChatVoicePanelTest, HoldingRecordsOneToSixtyWholeSeconds)
{
    // The length is cut to whole seconds, not rounded: 1200 ms gives "1" and 59900 ms gives "59".
    // Under one second there is a toast and no delivery. In the last case nobody lets go, and the
    // panel must end the recording itself at 60 seconds and still deliver it.
    struct Case {
        qint64 heldMs;
        bool release;
        QString toast;
        QStringList lengths;
    } cases[] = {
        { 500, true, "录音时间不能小于1秒", {} },
        { 1200, true, "", { "1" } },
        { 59900, true, "", { "59" } },
        { 60000, false, "语音不可以超过60秒！", { "60" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heldMs);
        // All cases share one panel and one taker, so what the previous case left behind is
        // cleared first.
        taker.lengths.clear();
        dismissToast();
        stops = 0;
        panel->holdVoiceAction();
        EXPECT_EQ(stops, 1);
        EXPECT_TRUE(panel->isRecording());
        EXPECT_EQ(panel->timeLabel().text(), "00:00");
        advance(c.heldMs);
        if (c.release)
            panel->leaveVoiceAction();
        EXPECT_FALSE(panel->isRecording());
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(taker.lengths, c.lengths);
        EXPECT_FALSE(panel->animateView().isAnimating());
        EXPECT_FALSE(panel->tipLabel().isHidden());
        // The case that is too short delivered no file, so there is nothing to read back.
        if (c.lengths.isEmpty())
            continue;
        EXPECT_TRUE(taker.path.startsWith(media::VoiceRecorder::voiceFolder()));
        QFile file(taker.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), taker.data);
        const auto samples = media::decodeOggSpeex(taker.path);
        ASSERT_TRUE(samples);
        // The audio keeps the time really held, though the length sent is in whole seconds: for
        // 1200 ms the decoded sound must last between 1.179 and 1.221 seconds.
        EXPECT_NEAR(double(samples->size()) / media::kVoiceRate, c.heldMs / 1000.0, 0.021);
        panel->leaveVoiceAction(); // a late release after the automatic end hands over nothing
        EXPECT_EQ(taker.lengths, c.lengths);
    }
}

TEST_F(ChatVoicePanelTest, CancellingShowsItAndHandsOverNothing)
{
    panel->holdVoiceAction();
    advance(2500);
    EXPECT_EQ(panel->timeLabel().text(), "00:02");
    keepSnapshot("voice-panel-recording");
    // Read before cancelling, to check afterwards that this very file is gone.
    const QString path = panel->path();
    panel->cancleVoiceAction();
    EXPECT_EQ(toastText(), "录音已取消");
    EXPECT_FALSE(panel->isRecording());
    EXPECT_TRUE(taker.lengths.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ChatVoicePanelTest, BarsRiseTowardsTheGapAndRollOver)
{
    LQRecordingAnimateView bars(QRectF(0, 0, 200, 20), 2, 1, Qt::black, 0.05, 70);
    ASSERT_EQ(bars.leftRectangleArr().size(), 22u);
    ASSERT_EQ(bars.rightRectangleArr().size(), 22u);
    // The outer bars follow 20 * (i + 0.1) / 22: bar 0 is about 0.09 high and bar 21 about 19.18,
    // just under the full height of 20.
    EXPECT_NEAR(bars.leftRectangleArr().front()->height(), 20 * 0.1 / 22, 1e-9);
    EXPECT_NEAR(bars.leftMinHeight(), 20 * 0.1 / 22, 1e-9);
    EXPECT_NEAR(
        bars.leftRectangleArr().back()->height(), 20 * 21.1 / 22, 1e-9); // highest by the gap
    QList<qreal> before;
    for (const auto &bar : bars.leftRectangleArr())
        before << bar->height();
    bars.startAnimate();
    advance(50);
    for (int i = 0; i < 22; ++i) {
        // One step of 50 ms adds 1.5 to each bar, and a bar that passes 20 starts again from the
        // remainder. The last one goes from 19.18 to 20.68 and so becomes 0.68.
        const qreal grown = before[i] + 1.5;
        EXPECT_NEAR(
            bars.leftRectangleArr()[size_t(i)]->height(), grown > 20 ? grown - 20 : grown, 1e-9)
            << i;
        // Bars grow equally up and down, so the centre stays at half of the height of 20.
        EXPECT_NEAR(bars.leftRectangleArr()[size_t(i)]->center().y(), 10, 1e-9);
    }
    bars.stopAnimate();
}

// Cells whose uid equals this one count as the user's own; the tests use 10002 for the other
// person.
const QString kSignedIn = QStringLiteral("10001");

class ChatVoiceCellTest : public SignedInStandin<InputBarTest>
{
protected:
    void SetUp() override
    {
        SignedInStandin::SetUp();
        auto user = std::make_shared<LQUserInfosModel>();
        user->uid = kSignedIn;
        // Stored before any cell is set up, since the cells need the signed-in user to tell own
        // messages from the peer's.
        LQCacheDataShare::shareStore()->setUserDetailInfo(user);
    }
    void TearDown() override
    {
        // The fixture lets go of its cells before the base class takes down the service they
        // download from.
        cells.clear();
        SignedInStandin::TearDown();
    }
    LQChatVoiceCell &cell(const QVariantMap &fields, qreal y)
    {
        auto c = std::make_shared<LQChatVoiceCell>();
        c->setFrame(QRectF(0, y, 375, LQChatVoiceCell::kRowHeight));
        body->addSubview(c);
        c->setupCellWithSingleChatModel(chattest::message(fields));
        c->layoutIfNeeded();
        // The vector shares ownership, so the returned reference stays valid when later calls make
        // the vector grow: the pointers move, the cells don't.
        cells.push_back(c);
        return *c;
    }
    int downloads()
    {
        int n = 0;
        // Counts the requests that reached the service, so failed downloads are included.
        for (const auto &r : service.api().received())
            n += r.path.startsWith("msg/voice/down") ? 1 : 0;
        return n;
    }
    static bool waveMoves(const LQChatVoiceCell &c) { return c.voiceWaveView().isAnimating(); }

    std::vector<std::shared_ptr<LQChatVoiceCell>> cells;
};

TEST_F(ChatVoiceCellTest, DownloadedAtSetUpThenPlayedForItsLength)
{
    LQChatVoiceCell &peer
        = cell({ { "uid", "10002" }, { "objkey", "voice-seed-3s.spx" },
                   { "md5", "546fcb176b0703364531204fcd386e83" }, { "duration", "3" } },
            10);
    LQChatVoiceCell &own
        = cell({ { "uid", kSignedIn }, { "objkey", "voice-seed-8s.spx" },
                   { "md5", "c617b81d1c3bd8aa57762ac0b8ac7e47" }, { "duration", "8" } },
            80);
    // Nothing has been tapped yet, so paths that fill in here show that setting up a cell is
    // enough to start its download.
    ASSERT_TRUE(lqtest::waitUntil([&] { return !peer.path().isEmpty() && !own.path().isEmpty(); }));
    QFile file(peer.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex(),
        "546fcb176b0703364531204fcd386e83");
    EXPECT_EQ(peer.timeLabel().text(), "3\"");
    EXPECT_EQ(peer.background().frame(), QRectF(5, 5, 180, 50));
    // Own messages sit on the right: the bubble starts at 190, is 180 wide and leaves the same
    // margin of 5 that the peer's has on the left.
    EXPECT_EQ(own.background().frame(), QRectF(375 - 185, 5, 180, 50));
    keepSnapshot("voice-cells-rest");

    auto &player = media::VoicePlayer::shared();
    tapView(peer.playButton());
    EXPECT_TRUE(peer.playButton().isSelected());
    EXPECT_TRUE(waveMoves(peer));
    // Playback starts asynchronously, so the clock is moved on only once the player reports
    // Playing.
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return player.state() == media::VoicePlayer::State::Playing; }));
    EXPECT_EQ(player.path(), peer.path());
    advance(1000);
    // Starting the other stops this one, sound and wave.
    tapView(own.background());
    EXPECT_FALSE(peer.playButton().isSelected());
    EXPECT_FALSE(waveMoves(peer));
    EXPECT_TRUE(own.playButton().isSelected());
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return player.state() == media::VoicePlayer::State::Playing; }));
    EXPECT_EQ(player.path(), own.path());
    advance(500);
    keepSnapshot("voice-cells-playing");
    // Together with the 500 ms above this makes 7.9 seconds, just short of the 8 second message.
    // The next 200 ms reach 8.1, past its end, and the cell and the player must both have stopped.
    advance(7400);
    EXPECT_TRUE(own.playButton().isSelected());
    advance(200);
    EXPECT_FALSE(own.playButton().isSelected());
    EXPECT_FALSE(waveMoves(own));
    EXPECT_EQ(player.state(), media::VoicePlayer::State::Idle);
}

TEST_F(ChatVoiceCellTest, AMissingFileIsTriedFourTimesThenReported)
{
    LQChatVoiceCell &c
        = cell({ { "uid", "10002" }, { "objkey", "voice-none.spx" }, { "duration", "2" } }, 10);
    // This first request comes from the setup. Its toast, if there is one, is dismissed below so
    // that the text checked later can only come from the tap.
    ASSERT_TRUE(lqtest::waitUntil([&] { return downloads() == 1; }));
    advance(200);
    dismissToast();
    tapView(c.playButton());
    // The tap doesn't ask the service at once: after 999 ms the count is still 1, and the retries
    // begin with the full second.
    advance(999);
    EXPECT_EQ(downloads(), 1);
    advance(1);
    ASSERT_TRUE(lqtest::waitUntil([&] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), "语音播放失败");
    // One request from the setup and four after the tap. The try counter is back at 0 by then, so
    // another tap starts with a full set of tries.
    EXPECT_EQ(downloads(), 1 + 4);
    EXPECT_EQ(c.trytime(), 0);
    EXPECT_FALSE(c.playButton().isSelected());
}

TEST_F(ChatVoiceCellTest, AnOwnRecordingPlaysOnlyFromTheVoiceFolder)
{
    media::VoiceRecorder recorder;
    const QString recorded = recorder.start();
    advance(1000);
    ASSERT_TRUE(recorder.stop());
    QTemporaryDir elsewhere;
    // An exact copy, so only its location differs from the recording that plays.
    QFile::copy(recorded, elsewhere.filePath("x.spx"));
    struct Case {
        QString key;
        bool plays;
    } cases[] = { { recorded, true }, { elsewhere.filePath("x.spx"), false },
        { media::VoiceRecorder::voiceFolder() + "/../Voice/../x.spx", false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        LQChatVoiceCell &own
            = cell({ { "uid", kSignedIn }, { "objkey", c.key }, { "duration", "1" } }, 10);
        EXPECT_EQ(own.path().isEmpty(), !c.plays);
        tapView(own.playButton());
        // Six seconds are well beyond the one second after which the previous test sees retries,
        // so a refused key that fell back to downloading would be counted.
        advance(1000 * 6);
        EXPECT_EQ(downloads(), 0);
    }
}

} // namespace
