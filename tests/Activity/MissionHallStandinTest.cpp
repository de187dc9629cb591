// The mission hall against the stand-in, signed in as 10001 (one claimable
// task of each road, one paid): the prize road, the share road and its
// failures, leaving the hall mid-road, and tasks completed by other requests.
#include "Button.h"
#include "FindFriendsFixture.h"
#include "LQGetCoinTableViewCell.h"
#include "LQMissonViewController.h"
#include "LQNotificationObserver.h"
#include "LQSingleChatHttpRequest.h"
#include "LQVevOzevChatHttpHelper.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "SocialAggregator.h"
#include "StandinTasks.h"
#include "TableView.h"

#include <QHash>
#include <QImage>
#include <QSet>

#include <algorithm>

namespace
{

using Aggregator = platform::SocialAggregator;
// The requests whose number and order the tests check. The prize road sends prize, then list and
// details; the share road sends share, doneshare once the share succeeded, prize and then details,
// without list.
const QString kPrize = QStringLiteral("task/prize.html");
const QString kList = QStringLiteral("task/list.html");
const QString kShare = QStringLiteral("task/share.html");
const QString kDoneShare = QStringLiteral("task/doneshare.html");
const QString kDetails = QStringLiteral("sync/me.html");

// Opens the hall, taps claim buttons and compares what the service received and paid with what the
// app shows. Money is read from the service's own user, so a wrong figure in the app's cache
// cannot hide a wrong payment.
class MissionHallTest : public FindFriendsScreenTest
{
protected:
    void SetUp() override
    {
        FindFriendsScreenTest::SetUp();
        // The aggregator is shared by the whole process, so it is reset before registering; shares
        // or an outcome set by an earlier test would otherwise leak into this one.
        Aggregator::resetShared();
        Aggregator::shared().registerFromSettings();
        updates.observe(QStringLiteral("UserInfosUpdate"), [this](const auto &) { ++posted; });
    }
    void TearDown() override
    {
        // The observer's callback writes to this fixture, so it goes first, before the hall and
        // the base are taken down.
        updates.removeAll();
        hall.reset();
        FindFriendsScreenTest::TearDown();
        Aggregator::resetShared();
    }

    // Waits for the hall's own list request. Tests clear the received requests after this call, so
    // that the opening load is not counted as a reload by the road.
    void openHall()
    {
        hall = std::make_shared<LQMissonViewController>();
        show(hall);
        waitSent(kList, 1);
    }
    // Searches only the cells on screen and gives null when the task is not among them. The
    // pointer is borrowed from the table, so the helpers look the row up anew each time, as a list
    // reload may change the cells.
    LQGetCoinTableViewCell *row(const QString &tid) const
    {
        for (const auto &cell : hall->tableView()->visibleCells()) {
            auto *coin = dynamic_cast<LQGetCoinTableViewCell *>(cell.get());
            if (coin && coin->taskModel() && coin->taskModel()->tid == tid)
                return coin;
        }
        return nullptr;
    }
    // A selected button means nothing to claim, whether the task is paid or not done yet. A row
    // that is not found counts as not claimable too.
    bool claimable(const QString &tid) const
    {
        auto *cell = row(tid);
        return cell && !cell->getCoinBtn()->isSelected();
    }
    // Taps whatever state the button is in, so tests can also use it on a claimed one. The
    // assertion leaves only this helper when the row is missing, not the calling test.
    void claim(const QString &tid)
    {
        auto *cell = row(tid);
        ASSERT_NE(cell, nullptr) << tid.toStdString();
        tap(*cell->getCoinBtn());
    }
    // Lets every answer on its way land.
    void settleAnswers()
    {
        // The condition is never true, so the wait uses its full limit. That gives a surplus
        // request time to arrive before a test checks that there was only one, or none.
        lqtest::waitUntil([] { return false; }, 300);
        advance(kSettleMs);
    }
    qint64 balance(const char *key)
    {
        return service.users().byUid("10001")->profile.value(key).toLongLong();
    }
    // Compares line ends only, so whatever stands before the message does not matter. Lines from
    // earlier steps match as well, so a test that repeats a message must clear logLines first.
    bool logged(const QString &text) const
    {
        return std::any_of(logLines.begin(), logLines.end(),
            [&text](const QString &line) { return line.endsWith(text); });
    }

    std::shared_ptr<LQMissonViewController> hall;
    LQNotificationObserver updates;
    int posted = 0;
};

TEST_F(MissionHallTest, ShowsTheKindsFromTheLastWithEachTasksClaimLook)
{
    openHall();
    ui::TableView &table = *hall->tableView();
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(hall->sections().kindInSection(0).taskType, "每日任务");
    EXPECT_EQ(hall->sections().kindInSection(2).taskType, "成就任务");
    // 101 and 102 are the gift and follow tasks, not done at the start; the last test completes
    // them and then finds them claimable.
    const std::pair<const char *, bool> looks[]
        = { { "12", true }, { "15", true }, { "101", false }, { "102", false }, { "103", true } };
    for (const auto &[tid, open] : looks)
        EXPECT_EQ(claimable(tid), open) << tid;
    lqtest::saveSnapshot(ui::snapshot(*window), "missions-hall");
}

// The opaque pixels of a picture that stand apart from its most common colour
// by at least half of the most any pixel does: the word on a pill, whatever
// its colours.
QSet<QPoint> ink(const QImage &picture)
{
    // This format keeps the colour channels free of premultiplied alpha, so they can be compared
    // directly.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                ++counts[image.pixel(x, y)];
    // Hash iterators compare by value here, so this finds the highest count and key() gives its
    // colour. The picture needs at least one opaque pixel, or there is no entry to take the key
    // from.
    const QRgb body = std::max_element(counts.begin(), counts.end()).key();
    // The distance is the largest difference in a single channel: (100, 180, 200) against a body
    // of (200, 200, 200) is 100 apart.
    const auto apart = [body](QRgb c) {
        return std::max({ qAbs(qRed(c) - qRed(body)), qAbs(qGreen(c) - qGreen(body)),
            qAbs(qBlue(c) - qBlue(body)) });
    };
    // The limit follows the picture's own contrast: if the farthest colour is 120 apart, pixels
    // from 60 up are ink. This lets a pale grey word match a vivid one. A picture of one colour
    // has 0 here, and all its opaque pixels are returned.
    int most = 0;
    for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it)
        most = std::max(most, apart(*it));
    QSet<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255 && 2 * apart(image.pixel(x, y)) >= most)
                points << QPoint(x, y);
    return points;
}

// A task not done yet reads as the claim button greyed, never as a paid one.
TEST_F(MissionHallTest, ATaskWithNothingToClaimCarriesTheClaimWordGreyed)
{
    openHall();
    auto *open = row("103");
    auto *notDone = row("101");
    ASSERT_TRUE(open && notDone);
    ASSERT_FALSE(open->getCoinBtn()->isSelected());
    ASSERT_TRUE(notDone->getCoinBtn()->isSelected());
    const QSet<QPoint> claimWord = ink(open->getCoinBtn()->currentImage().bitmap());
    const QSet<QPoint> shown = ink(notDone->getCoinBtn()->currentImage().bitmap());
    ASSERT_FALSE(claimWord.isEmpty());
    // Counts the points that only one of the two words has. With 400 points in the union, fewer
    // than 100 may differ, which leaves room for edge pixels but not for another word.
    const qsizetype apart = (claimWord - shown).size() + (shown - claimWord).size();
    EXPECT_LT(apart, (claimWord | shown).size() / 4) << "another word than the claim button's";
}

TEST_F(MissionHallTest, ThePrizeRoadPaysOnceReloadsTheListAndTheDetailsOnce)
{
    openHall();
    const qint64 gold = balance("gold");
    service.api().clearReceived();
    claim("103");
    waitSent(kDetails, 1);
    // The details request has gone out by now; the extra wait would bring a second prize, list or
    // details request to light before the counts below.
    settleAnswers();
    ASSERT_EQ(sent(kPrize).size(), 1);
    EXPECT_EQ(sent(kPrize).first().value("tid").toString(), "103");
    EXPECT_EQ(sent(kList).size(), 1);
    EXPECT_EQ(sent(kDetails).size(), 1);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(balance("gold"), gold + 8);
    EXPECT_FALSE(claimable("103"));
    // The cached gold must match the service's, which shows that the reloaded details were stored
    // and not merely requested.
    EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->gold.toLongLong(), gold + 8);

    // A claimed button sends nothing.
    service.api().clearReceived();
    claim("103");
    settleAnswers();
    EXPECT_TRUE(sent(kPrize).isEmpty());
    EXPECT_EQ(balance("gold"), gold + 8);
}

TEST_F(MissionHallTest, ARefusedPrizeRefreshesNothingAndLeavesTheTaskClaimable)
{
    openHall();
    const qint64 diamonds = balance("diamond");
    service.api().clearReceived();
    // Only the next prize request is refused, so the second claim further down goes through and
    // pays its 10 diamonds.
    service.api().refuseNext(kPrize, 1, -9, "稍后再试");
    claim("202");
    // Waits for the prize request itself, because a refusal sends no details request that could
    // mark the end of the road.
    waitSent(kPrize, 1);
    settleAnswers();
    EXPECT_TRUE(logged("新手任务奖励领取失败"));
    EXPECT_TRUE(sent(kList).isEmpty());
    EXPECT_TRUE(sent(kDetails).isEmpty());
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(claimable("202"));
    EXPECT_EQ(balance("diamond"), diamonds);

    claim("202");
    waitSent(kDetails, 1);
    EXPECT_EQ(balance("diamond"), diamonds + 10);
}

// A double tap: the second, while the first's claim or share is out, sends
// nothing (one prize request, one share sheet); the road's answer frees the
// button (a refusal too: see the tests of the refused prize and failed share).
TEST_F(MissionHallTest, ASecondTapWhileTheClaimIsOutSendsNothing)
{
    struct Road {
        const char *tid;
        QString first; // the road's first request
        int shares;
        qint64 gold;
    };
    // Task 103 goes straight to the prize and pays 8 gold; task 12 shares first and pays 20.
    const Road roads[] = { { "103", kPrize, 0, 8 }, { "12", kShare, 1, 20 } };
    openHall();
    for (const Road &road : roads) {
        SCOPED_TRACE(road.tid);
        const qint64 gold = balance("gold");
        // The aggregator keeps its shares over both rounds, so the test counts the difference
        // rather than the total.
        const qsizetype shares = Aggregator::shared().shares().size();
        service.api().clearReceived();
        claim(road.tid);
        // Nothing is waited for between the two taps, so the first one's request is still
        // unanswered when the second comes.
        claim(road.tid);
        waitSent(kDetails, 1);
        settleAnswers();
        EXPECT_EQ(sent(road.first).size(), 1);
        EXPECT_EQ(sent(kPrize).size(), 1);
        EXPECT_EQ(Aggregator::shared().shares().size() - shares, road.shares);
        EXPECT_EQ(balance("gold"), gold + road.gold);
        EXPECT_FALSE(claimable(road.tid));
    }
}

TEST_F(MissionHallTest, TheShareRoadSharesTheServicesTextThenReportsAndClaimsWithoutAListReload)
{
    openHall();
    const qint64 gold = balance("gold");
    service.api().clearReceived();
    claim("12");
    waitSent(kDetails, 1);
    settleAnswers();
    ASSERT_EQ(sent(kShare).size(), 1);
    EXPECT_EQ(sent(kShare).first().value("tid").toString(), "12");
    ASSERT_EQ(Aggregator::shared().shares().size(), 1);
    const auto &shared = Aggregator::shared().shares().first();
    EXPECT_EQ(shared.target, "wechat-timeline"); // pid 2
    EXPECT_EQ(shared.title, "耀耀直播");
    EXPECT_EQ(shared.text, "我在耀耀看直播，一起来玩吧！");
    EXPECT_TRUE(shared.link.endsWith("/web/task.html?tid=12")) << shared.link.toStdString();
    EXPECT_FALSE(shared.link.contains("token")) << shared.link.toStdString();
    EXPECT_EQ(shared.imageSize, ui::Image::named("LQShareImage").bitmap().size());
    EXPECT_EQ(sent(kDoneShare).size(), 1);
    ASSERT_EQ(sent(kPrize).size(), 1);
    EXPECT_EQ(sent(kPrize).first().value("tid").toString(), "12");
    // The list is not fetched again, so the claimed look checked below comes from the hall
    // changing its own row.
    EXPECT_TRUE(sent(kList).isEmpty());
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(balance("gold"), gold + 20);
    EXPECT_FALSE(claimable("12"));
    EXPECT_EQ(service.tasks().status("10001", "12"), StandinTasks::Status::Paid);
}

TEST_F(MissionHallTest, AFailedShareOrReportPaysNothingAndTheNextTapStartsOver)
{
    struct Case {
        const char *what;
        Aggregator::State outcome;
        bool refuseReport;
        QString logLine;
        QString window; // a picture of the failure, when asked for
    };
    // A cancelled share is logged just like a failed one. In the third row the share succeeds and
    // only the report is refused, which must still stop the road before the prize.
    const Case cases[] = {
        { "failed share", Aggregator::Fail, false, "分享失败", "missions-share-failed" },
        { "cancelled share", Aggregator::Cancel, false, "分享失败", {} },
        { "refused report", Aggregator::Success, true, "修改状态失败", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openHall();
        const qint64 gold = balance("gold");
        service.api().clearReceived();
        // The first two cases wait for the same line; left in place, the first case's line would
        // end the second case's wait at once.
        logLines.clear();
        Aggregator::shared().setShareOutcome(c.outcome);
        if (c.refuseReport)
            service.api().refuseNext(kDoneShare, 1, -1, "未分享");
        claim("15");
        lqtest::waitUntil([&] { return logged(c.logLine); });
        settleAnswers();
        if (!c.window.isEmpty())
            lqtest::saveSnapshot(ui::snapshot(*window), c.window);
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_TRUE(sent(kPrize).isEmpty());
        EXPECT_TRUE(sent(kDetails).isEmpty());
        EXPECT_EQ(balance("gold"), gold);
        EXPECT_TRUE(claimable("15"));
        // Closes any alert the failure put up, so that the second try starts from the bare hall.
        for (const auto &view : window->subviews()) {
            if (auto *alert = dynamic_cast<ui::AlertView *>(view.get()))
                alert->dismissWithClickedButtonIndex(0);
        }
        advance(kSettleMs);

        // Again, from the share request on, and paid.
        Aggregator::shared().setShareOutcome(Aggregator::Success);
        service.api().clearReceived();
        claim("15");
        waitSent(kDetails, 1);
        // One new share request shows that the second try begins at the start of the road and does
        // not resume at the report or the prize.
        EXPECT_EQ(sent(kShare).size(), 1);
        EXPECT_EQ(balance("gold"), gold + 10);
        // The next case starts from a fresh user's tasks.
        service.tasks().reset("10001");
        // The window lets go of the old controllers before the test drops its own hold, so the
        // next case builds a new hall that loads the reset tasks.
        window->setRootViewController(nullptr);
        hall.reset();
        posted = 0;
    }
}

TEST_F(MissionHallTest, LeavingTheHallMidRoadStillClaimsAndReloadsTheDetails)
{
    for (const QString tid : { "103", "12" }) {
        SCOPED_TRACE(tid.toStdString());
        openHall();
        service.api().clearReceived();
        posted = 0;
        // Holds back the prize answer so the hall can be left while the claim is out. For task 12
        // the share and its report are already over at this point.
        service.api().hold(kPrize);
        claim(tid);
        ASSERT_TRUE(lqtest::waitUntil([&] { return service.api().heldCount(kPrize) == 1; }));
        nav->popViewController(false);
        advance(kSettleMs);
        std::weak_ptr<LQMissonViewController> gone = hall;
        hall.reset();
        // The open request must not keep the hall alive. From here on the claim's answer and the
        // details reload have to work without it.
        EXPECT_TRUE(gone.expired());
        service.api().release(kPrize);
        waitSent(kDetails, 1);
        settleAnswers();
        // One update is posted although no hall is left; posted is set to 0 in each round, so the
        // first task's update is not counted for the second.
        EXPECT_EQ(posted, 1);
        EXPECT_EQ(service.tasks().status("10001", tid), StandinTasks::Status::Paid);
    }
}

TEST_F(MissionHallTest, AGiftInARoomAndAFollowMakeTheirTasksClaimableAndEachIsPaidOnce)
{
    bool done = false;
    // A gift in a one-to-one chat completes nothing.
    LQSingleChatHttpRequest::sendGiftToFid(
        "10002", "101", "1", [&done](const auto &...) { done = true; }, {});
    ASSERT_TRUE(lqtest::waitUntil([&done] { return done; }));
    EXPECT_EQ(service.tasks().status("10001", "101"), StandinTasks::Status::ToDo);
    // Still true from the chat gift; without this the next wait would return before the room gift
    // was answered.
    done = false;
    LQVevOzevChatHttpHelper::sendGiftToFid(
        "10002", "101", "1", {}, [&done](const auto &) { done = true; }, {});
    ASSERT_TRUE(lqtest::waitUntil([&done] { return done; }));
    done = false;
    LQVevOzevChatHttpHelper::likeRoomWithRoomId("10002", [&done] { done = true; }, {});
    ASSERT_TRUE(lqtest::waitUntil([&done] { return done; }));

    openHall();
    // The hall is opened only after the gift and the follow, so these looks come from a list
    // loaded with both tasks already completed.
    EXPECT_TRUE(claimable("101"));
    EXPECT_TRUE(claimable("102"));
    for (const char *tid : { "101", "102" }) {
        service.api().clearReceived();
        claim(tid);
        waitSent(kDetails, 1);
        settleAnswers();
        EXPECT_FALSE(claimable(tid)) << tid;
        // Both currencies are compared for each task, so the check holds whichever of them the
        // prize is paid in.
        const auto details = LQCacheDataShare::shareStore()->userDetailInfo();
        EXPECT_EQ(details->gold.toLongLong(), balance("gold")) << tid;
        EXPECT_EQ(details->diamond.toLongLong(), balance("diamond")) << tid;
    }
    // The stand-in pays each once.
    service.api().clearReceived();
    // Calls the helper directly, since the hall's claimed button would send nothing and the
    // service would not see a second claim.
    LQMissionHttpHelper::getPrizeWith_tid(101, {}, {});
    waitSent(kPrize, 1);
    EXPECT_EQ(service.tasks().status("10001", "101"), StandinTasks::Status::Paid);
}

} // namespace
