// The rooms home's lists against the stand-in, as the seeded user 10001.
#include "LQCycleBroadcastSchedule.h"
#include "LQDBCreateTable.h"
#include "LQHttpParamsModel.h"
#include "LQNotificationCenter.h"
#include "LQRefreshAutoFooter.h"
#include "LQVevOzevCollectionView.h"
#include "LQVevOzevHomeTableView.h"
#include "LQVevOzevHomeViewController.h"
#include "Label.h"
#include "LQEmptyView.h"
#include "StandinSessionFixture.h"

namespace {

class LQVevOzevHomeTest : public StandinSessionTest {
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        signIn("10001", "standin-token-10001");
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        LQHttpParamsModel::shareHttpParams().reset();
        service.api().clearReceived();
    }
    void TearDown() override
    {
        LQHttpParamsModel::shareHttpParams().reset();
        StandinSessionTest::TearDown();
    }
    // Waits until `path` has been answered `count` times in all.
    void answered(const QString &path, int count)
    {
        ASSERT_TRUE(lqtest::waitUntil([&] { return sent(path).size() >= count; }));
        lqtest::waitUntil([] { return false; }, 150);
        advance(0);
    }
    static std::shared_ptr<LQVevOzevHomeTableView> hotTable()
    {
        return std::make_shared<LQVevOzevHomeTableView>(QRectF(0, 0, 375, 578),
                                                        LQRoomListSource::make(LQHttpParamsModel::Hot));
    }
};

TEST_F(LQVevOzevHomeTest, PagesSendTheDataKeyBackAndMoreRoomsComeOnScroll)
{
    auto table = hotTable();
    table->loadFirstPage();
    answered("room/type.html", 1);
    const int firstPage = int(table->source().list().rooms().size());
    ASSERT_GT(firstPage, 0);
    EXPECT_EQ(LQHttpParamsModel::shareHttpParams().page, 2);
    const QString key = LQHttpParamsModel::shareHttpParams().dataKey;
    EXPECT_FALSE(key.isEmpty());

    table->layoutIfNeeded();
    table->setContentOffset({0, table->contentSize().height() - table->bounds().height()});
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
    EXPECT_EQ(table->source().list().rooms().size(), firstPage);
}

TEST_F(LQVevOzevHomeTest, AReplyForAListNoLongerShownOnlyStopsItsControls)
{
    auto table = hotTable();
    table->loadFirstPage();
    auto &paging = LQHttpParamsModel::shareHttpParams();
    paging.type = LQHttpParamsModel::Latest; // the user moved on before the reply came
    paging.page = 4;
    paging.dataKey = "latest-key";
    int ended = 0;
    auto ends = table->source().events().ended;
    table->source().events().ended = [&](bool more) { ++ended, ends(more); };
    answered("room/type.html", 1);
    EXPECT_EQ(ended, 1);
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
        {"empty hot list", true, false, "没有直播，不如开始直播吧!"},
        {"failed request", false, true, "服务器繁忙"},
    };
    int requests = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.roomLists().setEmptyKind(LQHttpParamsModel::Hot, c.empty);
        if (c.fail)
            service.roomLists().failOnce("room/type.html");
        auto table = hotTable();
        table->loadFirstPage();
        answered("room/type.html", ++requests);
        EXPECT_EQ(table->numberOfRowsInSection(0), 0);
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
    table->source().loadMore();
    answered("room/type.html", ++requests);
    EXPECT_TRUE(table->source().list().rooms().isEmpty());
    table->loadFirstPage();
    answered("room/type.html", ++requests);
    EXPECT_FALSE(table->source().list().rooms().isEmpty());
}

TEST_F(LQVevOzevHomeTest, AfterARestartTheRowsComeFromTheCacheBeforeTheReply)
{
    auto table = hotTable();
    table->loadFirstPage();
    answered("room/type.html", 1);
    const auto shown = table->source().list().rooms();
    ASSERT_FALSE(shown.isEmpty());

    restartClient();
    signIn("10001", "standin-token-10001");
    auto again = hotTable();
    again->showCachedRows();
    ASSERT_EQ(again->numberOfRowsInSection(0), shown.size());
    EXPECT_EQ(again->source().list().rooms().first()->roomId, shown.first()->roomId);
    EXPECT_EQ(sent("room/type.html").size(), 1) << "before any request";
}

TEST_F(LQVevOzevHomeTest, TheScreenReloadsEveryThreeMinutesOnlyWhileShown)
{
    auto home = std::make_shared<LQVevOzevHomeViewController>();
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
        {"loaded, not shown", [] {}, LQVevOzevHomeViewController::kRefreshMs, 0},
        {"shown", [&] { home->beginAppearanceTransition(true, false), home->endAppearanceTransition(); },
         LQVevOzevHomeViewController::kRefreshMs, 1},
        {"still shown", [] {}, LQVevOzevHomeViewController::kRefreshMs, 1},
        {"gone", [&] { home->beginAppearanceTransition(false, false), home->endAppearanceTransition(); },
         LQVevOzevHomeViewController::kRefreshMs, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        const int before = requests();
        advance(s.advanceMs);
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
    LQNotificationCenter::addNotificationWithObserver(this, "CYCLEBROADCAST", [&](const LQNotification &n) {
        posted << n.object.toMap().value("broadcast").toMap().value("rid").toString();
    });
    LQCycleBroadcastSchedule schedule;
    schedule.start();
    answered("sync/radio.html", 1);
    advance(30'000 * 3);
    EXPECT_EQ(posted, (QStringList{"1", "2", "1"}));

    // An interval of 0 counts as a second; an empty list stops the posts.
    service.roomLists().setRadio({QVariantMap{{"rid", "9"}, {"content", "x"}, {"inter", 0}}});
    advance(LQCycleBroadcastSchedule::kFetchMs - 30'000 * 3);
    answered("sync/radio.html", 2);
    posted.clear();
    advance(2000);
    EXPECT_EQ(posted, (QStringList{"9", "9"}));
    service.roomLists().setRadio({});
    schedule.requestCycleBroadcastdata();
    answered("sync/radio.html", 3);
    posted.clear();
    advance(10'000);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_FALSE(schedule.isPosting());
    LQNotificationCenter::removeNotificationWithObserver(this);
}

} // namespace
