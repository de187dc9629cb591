// The rooms home's lists against the stand-in, as the seeded user 10001.
#include "Button.h"
#include "LQBannerView.h"
#include "LQCycleBroadcastSchedule.h"
#include "LQDBCreateTable.h"
#include "LQDataStatisticsManager.h"
#include "LQDialogView.h"
#include "LQEmptyView.h"
#include "LQHttpParamsModel.h"
#include "LQNotificationCenter.h"
#include "LQNotificationObserver.h"
#include "LQRefreshAutoFooter.h"
#include "LQRefreshHeader.h"
#include "LQRoomOpening.h"
#include "LQRouter.h"
#include "LQSegmentControlView.h"
#include "LQSharedViews.h"
#include "LQTitleView.h"
#include "LQUserDefaultsStore.h"
#include "LQVevOzevCollectionView.h"
#include "LQVevOzevHomeTableView.h"
#include "LQVevOzevHomeViewController.h"
#include "LQVevOzevHttpHelper.h"
#include "LQVevOzevSlidableBroadcast.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "ScrollView.h"
#include "Snapshot.h"
#include "StandinSessionFixture.h"
#include "Window.h"

#include <QDir>

namespace
{

// Two kinds of test share this fixture. Some build a single list with hotTable() and drive it
// directly; others call shownHome() for the whole screen, which has already sent one list request
// when it returns, so their counts go on from 2. Both kinds work on the same process-wide paging
// object, and answered() is the step that brings a reply into the client before anything is
// checked.
class LQVevOzevHomeTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        ui::LayerAnimator::shared().reset(); // the strip scrolls on layer animations
        signIn("10001", "standin-token-10001");
        // A fatal failure here also keeps the test body from running, so no test starts without
        // its tables.
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        // Page, type and data key live in one shared object. It is reset before and after a test
        // so that no paging state leaks into the next one.
        LQHttpParamsModel::shareHttpParams().reset();
        service.api().clearReceived();
    }
    void TearDown() override
    {
        LQDataStatisticsManager::resetInstance();
        LQSharedViews::reset();
        LQHttpParamsModel::shareHttpParams().reset();
        StandinSessionTest::TearDown();
    }
    // Waits until `path` has been answered `count` times in all.
    void answered(const QString &path, int count)
    {
        // The count is a total since the last clearReceived() and shows only that the request
        // reached the service. The pause of 150 ms gives the reply time to travel back, and
        // advance(0) then runs what is due without moving the clock on.
        ASSERT_TRUE(lqtest::waitUntil([&] { return sent(path).size() >= count; }));
        lqtest::waitUntil([] { return false; }, 150);
        advance(0);
    }
    // The rooms home as the root of its tab's stack, loaded and shown.
    std::shared_ptr<LQVevOzevHomeViewController> shownHome()
    {
        auto home = std::make_shared<LQVevOzevHomeViewController>();
        nav = std::make_shared<ui::NavigationController>(home);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        answered("room/type.html", 1);
        // The banner doesn't come with the list reply, so it needs a wait of its own; tests use
        // home->banner() straight after this helper.
        EXPECT_TRUE(lqtest::waitUntil([&] {
            advance(0);
            return home->banner() != nullptr;
        }));
        window->layoutIfNeeded();
        return home;
    }
    void writePicture(const QString &name)
    {
        window->layoutIfNeeded();
        const QImage shot = ui::snapshot(*window, 2);
        // The window's 375 by 667 points at scale 2 give 750 by 1334 pixels. The size is checked
        // on every run, but a file is written only if LQ_SNAPSHOT_DIR is set.
        EXPECT_EQ(shot.size(), QSize(750, 1334));
        if (const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR"); !dir.isEmpty())
            shot.save(QDir(dir).filePath(name + ".png"));
    }
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::NavigationController> nav;

    // The table stands alone, in no window, and its source is fixed to the hot list. Tests start
    // the loading themselves, so they can change the service or the paging object first.
    static std::shared_ptr<LQVevOzevHomeTableView> hotTable()
    {
        return std::make_shared<LQVevOzevHomeTableView>(
            QRectF(0, 0, 375, 578), LQRoomListSource::make(LQHttpParamsModel::Hot));
    }
};

TEST_F(LQVevOzevHomeTest, PagesSendTheDataKeyBackAndMoreRoomsComeOnScroll)
{
    auto table = hotTable();
    table->loadFirstPage();
    answered("room/type.html", 1);
    const int firstPage = int(table->source().list().rooms().size());
    ASSERT_GT(firstPage, 0);
    // The shared page number is the one to ask for next: 2 as soon as page 1 is in.
    EXPECT_EQ(LQHttpParamsModel::shareHttpParams().page, 2);
    // Copied before the second request, because the shared key may change with the next reply
    // while the request must carry this one.
    const QString key = LQHttpParamsModel::shareHttpParams().dataKey;
    EXPECT_FALSE(key.isEmpty());

    table->layoutIfNeeded();
    // Content height less visible height is exactly the bottom, which is enough to ask for the
    // next page.
    table->setContentOffset({ 0, table->contentSize().height() - table->bounds().height() });
    answered("room/type.html", 2);
    EXPECT_EQ(sent("room/type.html")[1].value("page").toString(), "2");
    EXPECT_EQ(sent("room/type.html")[1].value("dataKey").toString(), key);
    EXPECT_GT(table->source().list().rooms().size(), firstPage);
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfRowsInSection(0), table->source().list().rooms().size());

    // A pull starts over from page 1 with an empty key.
    table->loadFirstPage();
    answered("room/type.html", 3);
    EXPECT_EQ(sent("room/type.html")[2].value("page").toString(), "1");
    EXPECT_EQ(sent("room/type.html")[2].value("dataKey").toString(), "");
    // The same size as after the first load shows that page 1 replaced the rows; had it been added
    // to them, the list would be longer.
    EXPECT_EQ(table->source().list().rooms().size(), firstPage);
}

TEST_F(LQVevOzevHomeTest, PullsOfTheHotListAndTheLatestGridAreTimedAndTheNearbyGridIsNot)
{
    using M = LQDataStatisticsManager;
    auto &paging = LQHttpParamsModel::shareHttpParams();
    struct Pull {
        int type;
        // A reference into a view, so the three views are declared before the table and outlive
        // it.
        LQRefreshHeader &header;
    };
    auto hot = hotTable();
    auto latest = std::make_shared<LQVevOzevCollectionView>(
        QRectF(0, 0, 375, 578), LQRoomListSource::make(LQHttpParamsModel::Latest));
    auto nearby = std::make_shared<LQVevOzevCollectionView>(
        QRectF(0, 0, 375, 578), LQRoomListSource::make(LQHttpParamsModel::Nearby));
    const Pull pulls[] = { { LQHttpParamsModel::Hot, hot->header() },
        { LQHttpParamsModel::Latest, latest->header() },
        { LQHttpParamsModel::Nearby, nearby->header() } };
    // Hot and latest share one path, so their requests count up together, 1 and then 2. Nearby has
    // a path of its own and starts at 1.
    int lists = 0;
    for (const Pull &pull : pulls) {
        // The shared type must name the list being pulled; a reply whose list is no longer the
        // current one is dropped, as the next test shows.
        paging.type = pull.type;
        pull.header.beginRefreshing();
        advance(30);
        answered(pull.type == LQHttpParamsModel::Nearby ? "room/nearby.html" : "room/type.html",
            pull.type == LQHttpParamsModel::Nearby ? 1 : ++lists);
    }
    // Two records are expected. The wait ends early if a third arrives and otherwise runs its 300
    // ms, so a surplus record is caught by the comparison below.
    lqtest::waitUntil([&] { return sent("data/statistics.html").size() > 2; }, 300);

    QMap<int, int> byType;
    for (const QVariantMap &record : sent("data/statistics.html"))
        ++byType[record.value("optype").toInt()];
    // Comparing the whole map catches a missing record, a doubled one and one of another type
    // alike.
    EXPECT_EQ(
        byType, (QMap<int, int> { { M::RefreshHotRoomList, 1 }, { M::RefreshNewRoomList, 1 } }));
}

TEST_F(LQVevOzevHomeTest, AReplyForAListNoLongerShownOnlyStopsItsControls)
{
    auto table = hotTable();
    table->loadFirstPage();
    auto &paging = LQHttpParamsModel::shareHttpParams();
    // The request is already on its way, but its reply isn't handled until answered() below, so
    // these three values are in place first.
    paging.type = LQHttpParamsModel::Latest; // the user moved on before the reply came
    paging.page = 4;
    paging.dataKey = "latest-key";
    int ended = 0;
    // The table's own handler is kept and called from the counting one, so its refresh controls
    // still stop as usual.
    auto ends = table->source().events().ended;
    table->source().events().ended = [&](bool more) { ++ended, ends(more); };
    answered("room/type.html", 1);
    EXPECT_EQ(ended, 1);
    // Page 4 and the key belong to the latest list; had the late hot reply been applied, both
    // would have been overwritten.
    EXPECT_EQ(paging.page, 4);
    EXPECT_EQ(paging.dataKey, "latest-key");
    EXPECT_TRUE(table->source().list().rooms().isEmpty());
}

TEST_F(LQVevOzevHomeTest, EmptyAndFailedListsShowTheirText)
{
    struct Case {
        const char *name;
        bool empty;
        bool fail;
        QString text;
    };
    const Case cases[] = {
        { "empty hot list", true, false, "没有直播，不如开始直播吧!" },
        { "failed request", false, true, "服务器繁忙" },
    };
    // A running total over the whole test: the two cases make requests 1 and 2, and the part after
    // the loop makes 3, 4 and 5.
    int requests = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set on each pass, so the second case also undoes the empty list of the first. Otherwise
        // the failure text couldn't be told from the effect of an empty reply.
        service.roomLists().setEmptyKind(LQHttpParamsModel::Hot, c.empty);
        // The failure is armed before the load and spent by one request, so the next pass or load
        // gets a normal answer.
        if (c.fail)
            service.roomLists().failOnce("room/type.html");
        auto table = hotTable();
        table->loadFirstPage();
        answered("room/type.html", ++requests);
        EXPECT_EQ(table->numberOfRowsInSection(0), 0);
        // The cast gives null if the table shows another kind of view, and the assert stops the
        // test before the label is read.
        auto *empty = dynamic_cast<LQEmptyView *>(table->emptyView());
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->contentLabel->text(), c.text);
    }

    // A failed later page empties the list as well; a pull brings it back.
    service.roomLists().setEmptyKind(LQHttpParamsModel::Hot, false);
    auto table = hotTable();
    table->loadFirstPage();
    answered("room/type.html", ++requests);
    ASSERT_FALSE(table->source().list().rooms().isEmpty());
    service.roomLists().failOnce("room/type.html");
    // Called directly, so the outcome doesn't depend on a scroll position.
    table->source().loadMore();
    answered("room/type.html", ++requests);
    EXPECT_TRUE(table->source().list().rooms().isEmpty());
    table->loadFirstPage();
    answered("room/type.html", ++requests);
    EXPECT_FALSE(table->source().list().rooms().isEmpty());
}

// A user who follows nobody gets the recommended anchors in place of the
// followed list, over a table that no longer scrolls; a second after they are
// followed the rooms home hears of it and asks for the list again.
TEST_F(LQVevOzevHomeTest, AFollowedListOfNobodyShowsTheRecommendedAnchorsUntilTheyAreFollowed)
{
    // Set before the screen exists, so that the first request for the followed list already finds
    // nobody.
    service.roomLists().setFollowsNobody("10001", true);
    QVariantList offered;
    std::function<void()> followed;
    // The table gets its recommended view through this hook. The replacement keeps the anchors it
    // is offered and the callback to run once they are followed, and returns a plain view of the
    // given frame. TearDown resets the hook, which refers to locals of this test.
    LQSharedViews::shared().recommendedHosts
        = [&](const QRectF &frame, const QVariant &anchors, std::function<void()> done) {
              offered = anchors.toList();
              followed = std::move(done);
              return std::make_shared<ui::View>(frame);
          };
    int refreshes = 0;
    LQNotificationObserver observer;
    observer.observe("FocuseVevOzevRefresh", [&](const LQNotification &) { ++refreshes; });
    auto home = shownHome();
    home->selectSegment(LQVevOzevHomeViewController::Followed);
    // Request 1 was the list loaded by shownHome(); request 2 is the followed list.
    answered("room/type.html", 2);
    LQVevOzevHomeTableView &table = home->focuseTableView();
    ASSERT_TRUE(table.recommendedView());
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_EQ(table.recommendedView()->frame(), QRectF(QPointF(), table.bounds().size()));
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    EXPECT_FALSE(table.isScrollEnabled());

    ASSERT_TRUE(followed);
    // The first anchor is followed with the callback the table handed over, just as a real
    // recommended view would do it. The refresh that follows therefore comes from the table's own
    // code.
    LQVevOzevHttpHelper::likeUsersWithUsersUID(
        { offered.first().toMap().value("uid").toString() }, followed, {});
    // First the service must have recorded the follow, then the pause lets its reply reach the
    // client. The delay starts only with that callback, so the clock mustn't move before.
    ASSERT_TRUE(lqtest::waitUntil([&] { return !service.roomLists().liked().isEmpty(); }));
    lqtest::waitUntil([] { return false; }, 150);
    // One millisecond short of the delay nothing may have happened; the single millisecond after
    // it brings exactly one refresh. Together they pin the delay to its exact value.
    advance(LQVevOzevHomeTableView::kFollowRefreshDelayMs - 1);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(sent("room/type.html").size(), 2);
    advance(1);
    EXPECT_EQ(refreshes, 1);
    answered("room/type.html", 3);
    // Type 3 is the followed list, so the refresh reloaded the list on show and from its first
    // page.
    EXPECT_EQ(sent("room/type.html").last().value("type").toString(), "3");
    EXPECT_EQ(sent("room/type.html").last().value("page").toString(), "1");
    EXPECT_FALSE(table.recommendedView());
    EXPECT_TRUE(table.isScrollEnabled());
    EXPECT_GT(table.numberOfRowsInSection(0), 0) << "the anchors followed are listed";
}

TEST_F(LQVevOzevHomeTest, AfterARestartTheRowsComeFromTheCacheBeforeTheReply)
{
    auto table = hotTable();
    table->loadFirstPage();
    answered("room/type.html", 1);
    // A copy, kept to compare with after the restart, when the first table is no longer consulted.
    const auto shown = table->source().list().rooms();
    ASSERT_FALSE(shown.isEmpty());

    // After the restart the same user signs in again, and a new table is built that has loaded
    // nothing itself. What it shows can therefore only come from what the client stored.
    restartClient();
    signIn("10001", "standin-token-10001");
    auto again = hotTable();
    again->showCachedRows();
    ASSERT_EQ(again->numberOfRowsInSection(0), shown.size());
    EXPECT_EQ(again->source().list().rooms().first()->roomId, shown.first()->roomId);
    // The service's count runs on across the restart, so 1 means that showing the cached rows sent
    // no request.
    EXPECT_EQ(sent("room/type.html").size(), 1) << "before any request";
}

// The steps run on one screen and build on each other: "still shown" needs the appearance of the
// step before, and "gone" ends it. Reordering them changes what they test.
TEST_F(LQVevOzevHomeTest, TheScreenReloadsEveryThreeMinutesOnlyWhileShown)
{
    auto home = std::make_shared<LQVevOzevHomeViewController>();
    // Asking for the view loads the screen, and with it the first list, without making it appear.
    home->view();
    answered("room/type.html", 1);
    const auto requests = [this] { return int(sent("room/type.html").size()); };
    struct Step {
        const char *name;
        std::function<void()> act;
        qint64 advanceMs;
        int newRequests;
    };
    const Step steps[] = {
        { "loaded, not shown", [] {}, LQVevOzevHomeViewController::kRefreshMs, 0 },
        { "shown",
            [&] { home->beginAppearanceTransition(true, false), home->endAppearanceTransition(); },
            LQVevOzevHomeViewController::kRefreshMs, 1 },
        { "still shown", [] {}, LQVevOzevHomeViewController::kRefreshMs, 1 },
        { "gone",
            [&] { home->beginAppearanceTransition(false, false), home->endAppearanceTransition(); },
            LQVevOzevHomeViewController::kRefreshMs, 0 },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        // Taken after the step has acted, so that just the requests sent while the clock moves are
        // counted, not one caused by appearing.
        const int before = requests();
        advance(s.advanceMs);
        // An expected request is waited for; where none is expected, the 150 ms give a stray one
        // time to show up before the count is compared.
        if (s.newRequests)
            answered("room/type.html", before + s.newRequests);
        else
            lqtest::waitUntil([] { return false; }, 150);
        EXPECT_EQ(requests() - before, s.newRequests);
    }
    // The refresh asks for page 1 with as many rooms as the list has paged through.
    EXPECT_EQ(sent("room/type.html").last().value("page").toString(), "1");
    EXPECT_EQ(sent("room/type.html").last().value("pageSize").toString(), "120");
}

TEST_F(LQVevOzevHomeTest, CycleAnnouncementsArePostedOnTheirBeat)
{
    QStringList posted;
    // The fixture itself is the observer. The handler refers to the local list, so it has to be
    // removed at the end of the test.
    LQNotificationCenter::addNotificationWithObserver(
        this, "CYCLEBROADCAST", [&](const LQNotification &n) {
            posted << n.object.toMap().value("broadcast").toMap().value("rid").toString();
        });
    LQCycleBroadcastSchedule schedule;
    schedule.start();
    answered("sync/radio.html", 1);
    // Three beats of 30 seconds: announcements 1 and 2 are posted in turn, and the third beat
    // starts again with 1.
    advance(30'000 * 3);
    EXPECT_EQ(posted, (QStringList { "1", "2", "1" }));

    // An interval of 0 counts as a second; an empty list stops the posts.
    service.roomLists().setRadio(
        { QVariantMap { { "rid", "9" }, { "content", "x" }, { "inter", 0 } } });
    // The clock stands at 90 seconds, so the rest of the interval brings it to the schedule's next
    // fetch, which picks up the new list.
    advance(LQCycleBroadcastSchedule::kFetchMs - 30'000 * 3);
    answered("sync/radio.html", 2);
    // Posts of the old list made during that long advance are dropped before the new beat is
    // counted.
    posted.clear();
    // With the interval of 0 raised to one second, two seconds give two posts.
    advance(2000);
    EXPECT_EQ(posted, (QStringList { "9", "9" }));
    service.roomLists().setRadio({});
    // Fetched by hand rather than by waiting out another interval; the empty reply has to stop a
    // timer that is running.
    schedule.requestCycleBroadcastdata();
    answered("sync/radio.html", 3);
    posted.clear();
    advance(10'000);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_FALSE(schedule.isPosting());
    LQNotificationCenter::removeNotificationWithObserver(this);
}

// "开播" (its whole title shown), a re-tap of the rooms tab and the empty
// list's prompt start a broadcast through the router.
TEST_F(LQVevOzevHomeTest, TheStartButtonAndTheTabsReTapStartABroadcast)
{
    auto home = shownHome();
    int started = 0;
    LQRouter::shared().pushLive = [&] { ++started; };
    auto *startButton = dynamic_cast<ui::Button *>(
        nav->navigationBar().topItem()->rightBarButtonItems().back()->customView());
    ASSERT_TRUE(startButton);
    EXPECT_EQ(startButton->titleLabel()->text(), "开播");
    EXPECT_FALSE(startButton->titleLabel()->currentLayout().isTruncated())
        << "the title fits its button";
    // This notification is what a re-tap of the tab sends. The block called below is the one
    // behind the empty list's prompt, and each of the two adds one start.
    LQNotificationCenter::sendNotificationWithName("VevOzevStartLive");
    EXPECT_EQ(started, 1);
    home->hotTableView().startLiveBlock();
    EXPECT_EQ(started, 2);
    LQRouter::reset();
}

// The strip and the banner caught mid-move: the strip 2.5 s after an
// announcement (a second's wait, then scrolling), the banner 3.25 s after it
// was built (its first slide runs from 3 s to 3.5 s).
TEST_F(LQVevOzevHomeTest, TheStripAndTheBannerMoveOnTheirBeat)
{
    auto home = shownHome();
    // A new banner from the stored list, so its beat starts with the strip's.
    auto *previous = home->banner();
    // The new banner isn't there at once; the old pointer is kept just to see when it has been
    // replaced. The announcement goes out right after, so both movements share one starting point.
    home->rebuildBanner();
    ASSERT_TRUE(lqtest::waitUntil([&] { return home->banner() != previous; }));
    LQNotificationCenter::sendNotificationWithName("CYCLEBROADCAST",
        QVariantMap { { "broadcast",
            QVariantMap {
                { "content", QStringLiteral("恭喜小鹿的包房人气突破三千，快来围观一起嗨吧！") },
                { "priority", 0 },
                { "tips",
                    QVariantMap { { "mark", QVariantList { "2-3" } },
                        { "color", QVariantList { "#f9c20a" } } } } } } });
    // At 2.5 seconds the strip is 1.5 seconds into its scrolling. The 750 ms further down bring
    // the clock to 3.25 seconds, halfway through the banner's slide from 3 to 3.5.
    advance(2500);
    EXPECT_TRUE(home->slideBroadcast()->isScrolling());
    writePicture("rooms-bar-2.5s");
    advance(750);
    const qreal width = home->banner()->bannerScrView().bounds().width();
    const qreal offset = home->banner()->bannerScrView().contentOffset().x();
    // An offset strictly between one and two widths means the banner has left one page and not yet
    // reached the next.
    EXPECT_GT(offset, width) << "mid-slide";
    EXPECT_LT(offset, 2 * width) << "mid-slide";
    writePicture("rooms-banner-3.25s");
}

// While broadcasting a tap on a live room changes nothing but a toast; while
// watching it goes back to the rooms home and asks the live room to switch.
TEST_F(LQVevOzevHomeTest, ALiveRoomTappedFromInsideARoom)
{
    auto home = shownHome();
    auto &table = home->hotTableView();
    ASSERT_FALSE(table.source().list().rooms().isEmpty());
    const auto room = table.source().list().rooms().first();
    // The cases expect the route of a live room, so the test stops here if the seeded room isn't
    // live.
    ASSERT_EQ(room->haveMC, "1");
    struct Case {
        const char *name;
        // The first flag says that the user is in a room, the second that they are the one
        // broadcasting: watching is true and false.
        LQRoomOpening::LiveState state;
        QStringList routed;
        bool toast;
        QVariantMap switched;
        // Each pass pushes one controller over the home, so 2 means the stack was left alone and 1
        // that the tap went back to the home.
        size_t stackAfter;
    };
    const Case cases[] = {
        { "in no room", { false, false }, { "live " + room->roomId }, false, {}, 2 },
        { "broadcasting", { true, true }, {}, true, {}, 2 },
        { "watching", { true, false }, {}, false,
            { { "roomId", room->roomId }, { "face", room->face } }, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nav->pushViewController(std::make_shared<ui::ViewController>(), false);
        // A toast left from the pass before would otherwise be taken for one shown by this tap.
        LQDialogView::dismissDialog();
        QStringList routed;
        LQRouter::shared().liveRoom
            = [&](const LQLiveRoomEntry &e) { routed << "live " + e.roomId; };
        // Recorded as well, so that a tap which wrongly opened the user's space would show up in
        // the routes.
        LQRouter::shared().zone = [&](const QString &uid) { routed << "zone " + uid; };
        // The provider holds a reference to the current case, so it is cleared again before the
        // pass ends.
        LQRoomOpening::liveStateProvider() = [&c] { return c.state; };
        QVariantMap switched;
        LQNotificationCenter::addNotificationWithObserver(
            this, "SwitchLive", [&](const LQNotification &n) { switched = n.object.toMap(); });
        // The selection goes straight to the table's delegate, so the covered table needs no touch
        // while another controller is on top.
        table.tableDelegate()->didSelectRowAtIndexPath(table, { 0, 0 });
        advance(0);
        LQNotificationCenter::removeNotificationWithObserver(this);
        LQRoomOpening::liveStateProvider() = nullptr;
        LQRouter::reset();
        EXPECT_EQ(routed, c.routed);
        EXPECT_EQ(switched, c.switched);
        EXPECT_EQ(LQDialogView::shareDialog()->mDialogView() != nullptr, c.toast);
        EXPECT_EQ(nav->viewControllers().size(), c.stackAfter);
        // Takes the pushed controller off again where the tap left it, so the next pass starts
        // from the home alone.
        nav->popToRootViewController(false);
    }
}

// The titles move the pager; the segment bar travels with the lists page;
// "直播" reloads the list on show, a grid as well as a table.
TEST_F(LQVevOzevHomeTest, TheTitlesMoveThePagerAndLiveReloadsTheListOnShow)
{
    auto home = shownHome();
    const qreal w = window->bounds().width();
    home->selectSegment(LQVevOzevHomeViewController::Latest);
    answered("room/type.html", 2);
    const auto tapTitle = [&](int index) {
        // A second of clock time lets the pager finish its move, so the offsets below are read at
        // rest.
        home->titleTapped(index);
        advance(1000);
    };
    tapTitle(1);
    EXPECT_TRUE(home->isBoardPage());
    EXPECT_EQ(home->scrView().contentOffset().x(), w);
    // The bar has moved one screen width to the left, out of sight together with the lists page it
    // belongs to.
    EXPECT_EQ(home->segView().frame().x(), -w);
    EXPECT_EQ(home->boardView().frame().x(), w);
    EXPECT_EQ(sent("room/type.html").size(), 2) << "the boards page loads no list";

    tapTitle(0);
    answered("room/type.html", 3);
    EXPECT_FALSE(home->isBoardPage());
    EXPECT_EQ(home->scrView().contentOffset().x(), 0);
    EXPECT_EQ(home->segView().frame().x(), 0);
    EXPECT_EQ(home->titleView().selectedIndex(), 0);
    // Type 1 is the latest list chosen at the start, so the choice of segment survived the trip to
    // the boards page.
    EXPECT_EQ(sent("room/type.html").last().value("type").toString(), "1")
        << "the latest grid, not the hot table";
    EXPECT_EQ(sent("room/type.html").last().value("page").toString(), "1");
}

} // namespace

namespace
{

TEST_F(LQVevOzevHomeTest, ReviewModeShowsOnlyTheListsAndReloadsOnEachAppearance)
{
    for (const bool review : { false, true }) {
        SCOPED_TRACE(review ? "review mode" : "normal");
        LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), review);
        // The second pass would otherwise inherit the requests of the first, and shownHome() would
        // take an old one for its own and return too early.
        service.api().clearReceived();
        auto home = shownHome();
        // The flag was stored before the screen was built. In review mode the announcement strip
        // isn't created at all, one title is left instead of two, and the pager is locked.
        EXPECT_EQ(home->slideBroadcast() == nullptr, review);
        EXPECT_EQ(home->titleView().buttons().size(), review ? 1u : 2u);
        EXPECT_EQ(home->scrView().isScrollEnabled(), !review);

        const int before = int(sent("room/type.html").size());
        // The screen goes and comes back without any clock time passing, so the three-minute
        // refresh can't be the source of a request.
        home->beginAppearanceTransition(false, false), home->endAppearanceTransition();
        home->beginAppearanceTransition(true, false), home->endAppearanceTransition();
        if (review)
            answered("room/type.html", before + 1);
        else
            lqtest::waitUntil([] { return false; }, 150);
        EXPECT_EQ(int(sent("room/type.html").size()) - before, review ? 1 : 0);
        if (review) {
            EXPECT_EQ(sent("room/type.html").last().value("page").toString(), "1");
        }
    }
    // The flag is in the stored settings, not in the fixture, so it is removed here to keep it
    // from later tests.
    LQUserDefaultsStore::removeUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"));
}

// A first launch starts in review mode; the banner list may come before the
// service says it is over, and the banner shows then, whichever came first.
TEST_F(LQVevOzevHomeTest, TheBannerFollowsTheReviewStateThatCameAfterIt)
{
    // The notification carries no value, so a listener has to read the stored flag; storing it
    // first is what makes the two steps work.
    const auto review = [](bool on) {
        LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), on);
        LQNotificationCenter::sendNotificationWithName(
            QStringLiteral("AppStoreReviewStatusUpdate"));
    };
    LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), true);
    auto home = shownHome();
    // The banner object exists by now, but it has no height and isn't the table's header, so
    // nothing of it shows.
    ASSERT_TRUE(home->banner());
    EXPECT_EQ(home->banner()->frame().height(), 0);
    EXPECT_EQ(home->hotTableView().tableHeaderView(), nullptr);

    review(false);
    // Half the advance interval is long enough for the layout to settle.
    advance(LQBannerView::kAdvanceMs / 2); // the screen's first moves end
    EXPECT_GT(home->banner()->frame().height(), 0);
    // The banner becomes the header through the notification alone; no list or banner is asked for
    // again by the test.
    EXPECT_EQ(home->hotTableView().tableHeaderView(), home->banner());
    EXPECT_FALSE(home->banner()->pageTags().isEmpty());
    writePicture("rooms-banner-after-review");

    review(true);
    EXPECT_EQ(home->hotTableView().tableHeaderView(), nullptr) << "back in review: no banner";
    LQUserDefaultsStore::removeUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"));
}

} // namespace
