// The official messages and notifications screen against the stand-in: the
// seeded pushes filed as the batch writer files them, opened from their
// conversation rows, the pages a card opens with or without the user's
// credentials, the opening statistics and the unread counts on leaving.
#include "LQOfficialViewController.h"
#include "Button.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQGiftViewController.h"
#include "LQNotificationLiveEndTableViewCell.h"
#include "LQNotificationRankChangeTableViewCell.h"
#include "LQOfficialDBOperate.h"
#include "LQOfficialTimeTableViewCell.h"
#include "LQRouter.h"
#include "LQSocketMessageDBOperate.h"
#include "LQSocketMessageModel.h"
#include "LQStorageTables.h"
#include "LQTarvoViewController.h"
#include "LQWebViewController.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoXinTableView.h"
#include "NavigationController.h"
#include "RichTextLabel.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "StandinOfficialPushes.h"
#include "StandinSessionFixture.h"
#include "TableView.h"
#include "WebView.h"
#include "Window.h"

#include <QJsonDocument>

namespace
{

constexpr auto kSeedBase = "http://127.0.0.1:18080/";
constexpr auto kForeignSeedBase = "http://127.0.0.2:18080/";

class LQOfficialScreenTest : public StandinSessionTest
{
protected:
    static constexpr qint64 kSettleMs = 3000;
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        signIn("10001", "standin-token-10001");
        LQCacheDataShare::shareStore()->userDetailInfo()->uid = "10001";
        LQStorageTables::registerTables(LQDBTableCatalog::shared());
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        // The user's file outlives a test: each starts without messages or rows.
        for (const char *kind : { "0", "1" })
            LQOfficialDBOperate::deleteAllOfficialMessageTableDataWithMsgType(kind);
        for (const char *typeId : { "OfficialMessage", "NotificationMessage", "RecommendAnchor" })
            LQYaoXinDBOperate::deleteYaoXinInfosWithWhereDict({ { "typeId", typeId } });
        // localhost stands for a host outside the service: it reaches the stand-in, but not as the
        // service.
        m_domains = platform::Settings::shared().value("service-domains");
        platform::Settings::shared().set("service-domains", "127.0.0.1");
        LQRouter::shared().board = [this](int kind, const QString &uid) {
            boards << QString("%1:%2").arg(kind).arg(uid);
        };
        LQRouter::shared().charmYesterdayBoard = [this] { boards << "charm"; };
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        advance(kSettleMs);
        LQRouter::reset();
        platform::Settings::shared().set("service-domains", m_domains);
        StandinSessionTest::TearDown();
    }

    // The seeded pushes through the batch writer, with the stand-in's own address.
    void fileSeededPushes()
    {
        const QString own
            = service.httpBase().endsWith('/') ? service.httpBase() : service.httpBase() + "/";
        const QString foreign = QString(own).replace("127.0.0.1", "localhost");
        LQSocketMessageDBOperate writer;
        qint64 time = 1'765'700'000'000;
        for (const StandinOfficialPushes::Push &push :
            StandinOfficialPushes::pushes(service.context())) {
            QString json = QString::fromUtf8(
                QJsonDocument::fromVariant(push.body).toJson(QJsonDocument::Compact));
            json.replace(kSeedBase, own).replace(kForeignSeedBase, foreign);
            writer.addSocketMessageWithModel(std::make_shared<LQSocketMessageModel>("L", "Q", 2, 1,
                push.cid, 0, json.toUtf8().size(), 0, time += 60'000, 0, 382, json));
        }
        advance(LQSocketMessageDBOperate::kQuietTimeMs);
    }
    int unread(const QString &typeId)
    {
        for (const LQYaoXinPtr &row : LQYaoXinDBOperate::selectYaoXinInfosTable()) {
            if (row->typeId == typeId)
                return row->unread.toInt();
        }
        return -1;
    }
    // The conversation list in the messages tab; a tap on the row of typeId.
    // The page of one kind (0 official, 1 notifications) as its tab's root.
    std::shared_ptr<LQOfficialViewController> openAlone(int msgType)
    {
        auto screen = std::make_shared<LQOfficialViewController>();
        screen->setMsgType(msgType);
        nav = std::make_shared<ui::NavigationController>(screen);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        advance(600);
        return screen;
    }
    LQOfficialViewController *openFromRow(const QString &typeId)
    {
        tab = std::make_shared<LQTarvoViewController>();
        nav = std::make_shared<ui::NavigationController>(tab);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        advance(0);
        LQYaoXinTableView &list = *tab->yaoxinTableView();
        list.layoutIfNeeded();
        for (int row = 0; row < list.dataArray().size(); ++row) {
            if (list.dataArray().at(row)->typeId == typeId) {
                window->tap(list.convertPointTo(
                    list.rectForRowAtIndexPath({ 0, row }).center(), window.get()));
                advance(600);
            }
        }
        return dynamic_cast<LQOfficialViewController *>(nav->topViewController());
    }
    int rowOf(LQOfficialViewController &screen, const QString &msgid, bool timeRow = false)
    {
        for (int row = 0; row < screen.dataSource().size(); ++row) {
            const auto &record = screen.dataSource().at(row);
            if (record->msgid == msgid && (record->type == "-1") == timeRow)
                return row;
        }
        return -1;
    }
    // Shows the row and taps a point of it (relative to the row's top left).
    void tapRow(LQOfficialViewController &screen, int row, QPointF at = {})
    {
        ui::TableView &table = screen.tableView();
        const QRectF rect = table.rectForRowAtIndexPath({ 0, row });
        table.setContentOffset({ 0, rect.top() });
        table.layoutIfNeeded();
        const QPointF point = at.isNull() ? QPointF(30, rect.height() / 2) : at;
        window->tap(table.convertPointTo(rect.topLeft() + point, window.get()));
        advance(600);
    }
    // The opening statistics sent, once `count` of them arrived.
    QStringList openedStatistics(int count)
    {
        lqtest::waitUntil([&] { return sent("data/push.html").size() >= count; }, 2000);
        lqtest::waitUntil([] { return false; }, 100);
        QStringList opened;
        for (const QVariantMap &params : sent("data/push.html"))
            opened << params.value("pushid").toString() + "/" + params.value("type").toString();
        return opened;
    }
    void tapView(ui::View &view)
    {
        window->tap(view.convertPointTo(view.bounds().center(), window.get()));
        advance(600);
    }
    LQWebViewController *webPage() const
    {
        return dynamic_cast<LQWebViewController *>(nav->topViewController());
    }
    void back()
    {
        nav->popViewController(false);
        advance(600);
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<LQTarvoViewController> tab;
    std::shared_ptr<ui::NavigationController> nav;
    QStringList boards;

private:
    QString m_domains;
};

TEST_F(LQOfficialScreenTest, AnOfficialMessageOpensItsPageWithCredentialsOnlyForTheService)
{
    fileSeededPushes();
    EXPECT_EQ(unread("OfficialMessage"), 1);
    EXPECT_EQ(unread("NotificationMessage"), 1);
    LQOfficialViewController *screen = openFromRow("OfficialMessage");
    ASSERT_NE(screen, nullptr) << "the row opens the list";
    EXPECT_EQ(screen->title(), "耀耀官方");
    EXPECT_EQ(screen->dataSource().size(), 12)
        << "eight official messages, the six drawn each after its time row (13 and 99 not)";
    service.api().clearReceived();

    // The card with a url on the stand-in: opened with the user's uid and token, reported as
    // opened.
    tapRow(*screen, rowOf(*screen, "official-multi-0"));
    ASSERT_NE(webPage(), nullptr);
    EXPECT_TRUE(webPage()->shouldShowShareBtn());
    EXPECT_EQ(webPage()->from(), 5);
    ASSERT_TRUE(lqtest::waitUntil([&] { return !sent("web/activity.html").isEmpty(); }));
    EXPECT_EQ(sent("web/activity.html").first().value("token").toString(), "standin-token-10001");
    EXPECT_EQ(sent("web/activity.html").first().value("uid").toString(), "10001");
    EXPECT_EQ(openedStatistics(1), QStringList { "push-official-0/2" });
    QString shared;
    LQWebLinkActions actions;
    actions.share = [&shared](LQWebViewController &, const QString &, const QString &url, int) {
        shared = url;
    };
    LQWebViewController::setLinkActions(actions);
    webPage()->onClickShareBtn();
    EXPECT_FALSE(shared.contains("token")) << "the share carries the address as opened";
    EXPECT_FALSE(shared.contains("uid="));
    LQWebViewController::setLinkActions({});
    back();

    // The time row above the picture card opens the card's foreign url: no credentials.
    service.api().clearReceived();
    tapRow(*screen, rowOf(*screen, "official-picture-2", true));
    ASSERT_NE(webPage(), nullptr);
    ASSERT_TRUE(lqtest::waitUntil([&] { return !sent("web/about.html").isEmpty(); }));
    for (const StandinHttpRequest &request : service.api().received()) {
        if (request.path != "web/about.html")
            continue;
        EXPECT_FALSE(request.query.hasQueryItem("token"));
        EXPECT_FALSE(request.query.hasQueryItem("uid"));
        EXPECT_FALSE(request.params.contains("token"));
    }
    EXPECT_EQ(openedStatistics(1), QStringList { "push-official-2/2" });
    back();

    // The single-line card's link with another scheme opens and reports nothing; its web link
    // opens.
    service.api().clearReceived();
    const int single = rowOf(*screen, "official-single-1");
    tapRow(*screen, single, { 30, 8 });
    EXPECT_EQ(nav->topViewController(), screen) << "a tap beside the links: no url, nothing opens";
    auto *cell = screen->tableView().cellForRowAtIndexPath({ 0, single }).get();
    ASSERT_NE(cell, nullptr);
    const auto *label
        = dynamic_cast<ui::RichTextLabel *>(cell->contentView().subviews().back().get());
    ASSERT_NE(label, nullptr);
    const auto links = label->links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_TRUE(links[1].data.toString().startsWith("ftp://"));
    label->onLinkTapped(links[1].data);
    advance(600);
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_TRUE(openedStatistics(0).isEmpty());
    label->onLinkTapped(links[0].data);
    advance(600);
    ASSERT_NE(webPage(), nullptr);
    EXPECT_FALSE(webPage()->shouldShowShareBtn()) << "a link opens without the share button";
    EXPECT_EQ(openedStatistics(1), QStringList { "push-official-1/2" });
    back();

    // Leaving sets only this stream's row to 0.
    nav->popViewController(false);
    advance(600);
    EXPECT_EQ(unread("OfficialMessage"), 0);
    EXPECT_EQ(unread("NotificationMessage"), 1);
}

TEST_F(LQOfficialScreenTest, NotificationsShowEveryKindAndTheirButtonsOpenTheirScreens)
{
    fileSeededPushes();
    LQOfficialViewController *screen = openFromRow("NotificationMessage");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), "耀耀通知");
    ASSERT_EQ(screen->dataSource().size(), 16);
    const QStringList kinds { "4", "5", "6", "7", "8", "9", "12", "14" };
    for (int row = 0; row < 16; row += 2) {
        EXPECT_EQ(screen->dataSource().at(row)->type, "-1");
        EXPECT_EQ(screen->dataSource().at(row + 1)->type, kinds.at(row / 2));
    }
    screen->tableView().setContentOffset({ 0, 0 });
    screen->tableView().layoutIfNeeded();
    auto *timeCell = dynamic_cast<LQOfficialTimeTableViewCell *>(
        screen->tableView().cellForRowAtIndexPath({ 0, 0 }).get());
    ASSERT_NE(timeCell, nullptr);
    EXPECT_EQ(timeCell->timeButton().currentTitle(),
        LQOfficialTimeTableViewCell::timeText(screen->dataSource().at(0)->pushtime));
    EXPECT_FALSE(timeCell->timeButton().currentTitle().isEmpty());
    service.api().clearReceived();
    for (const char *msgid : { "notice-rank-8", "notice-rank-12" }) {
        const int row = rowOf(*screen, msgid);
        tapRow(*screen, row, { 1, 1 });
        auto *rank = dynamic_cast<LQNotificationRankChangeTableViewCell *>(
            screen->tableView().cellForRowAtIndexPath({ 0, row }).get());
        ASSERT_NE(rank, nullptr);
        tapView(rank->items4ContButton());
    }
    EXPECT_EQ(boards, (QStringList { "charm", "0:10001" }));
    const int liveEnd = rowOf(*screen, "notice-liveend-7");
    tapRow(*screen, liveEnd, { 1, 1 });
    auto *summary = dynamic_cast<LQNotificationLiveEndTableViewCell *>(
        screen->tableView().cellForRowAtIndexPath({ 0, liveEnd }).get());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->watchLabel().text(), "3560人围观");
    tapView(summary->button());
    EXPECT_NE(dynamic_cast<LQGiftViewController *>(nav->topViewController()), nullptr)
        << "the live end opens the gift messages";
    EXPECT_EQ(openedStatistics(3),
        (QStringList { "push-notice-8/2", "push-notice-12/2", "push-notice-7/2" }));
    back();
    nav->popViewController(false);
    advance(600);
    EXPECT_EQ(unread("NotificationMessage"), 0);
    EXPECT_EQ(unread("OfficialMessage"), 1);
}

TEST_F(LQOfficialScreenTest, AShortListStaysAtTheTopAndALongOneShowsTheNewestAtTheBottom)
{
    const auto screen = openAlone(1);
    EXPECT_EQ(screen->tableView().contentOffset(), QPointF(0, 0))
        << "nothing stored: no negative scroll";
    LQSocketMessageDBOperate writer;
    writer.addSocketMessageWithModel(
        std::make_shared<LQSocketMessageModel>("L", "Q", 2, 1, 2034, 0, 0, 0, 1'765'700'000'000, 0,
            382, QString(R"({"msgid":"n1","pushInfo":{"type":"14","title":"在线等级"}})")));
    advance(LQSocketMessageDBOperate::kQuietTimeMs + 600);
    ASSERT_EQ(screen->dataSource().size(), 2) << "the filed notification reloads the open list";
    EXPECT_EQ(screen->tableView().contentOffset(), QPointF(0, 0))
        << "a short list stays at the top";
    fileSeededPushes();
    advance(600);
    ui::TableView &table = screen->tableView();
    EXPECT_GT(table.contentSize().height(), table.bounds().height());
    EXPECT_DOUBLE_EQ(
        table.contentOffset().y(), table.contentSize().height() - table.bounds().height());
}

// Kinds the page does not draw (13, 99, text) take no time row with them, at
// the end of the list or between drawn ones; each drawn card keeps its own.
TEST_F(LQOfficialScreenTest, ATimeRowStandsOnlyAboveADrawnMessage)
{
    struct Stored {
        const char *msgid;
        const char *type;
        bool drawn;
    };
    const Stored stored[] = {
        { "o-single", "1", true },
        { "o-unknown-between", "13", false },
        { "o-multi", "0", true },
        { "o-unknown-99", "99", false },
        { "o-unknown-negative", "-5", false },
        { "o-unknown-last", "15", false },
    };
    qint64 time = 1'765'700'000;
    for (const Stored &row : stored) {
        auto model = std::make_shared<LQOfficialMessageModel>();
        model->msgtype = "0";
        model->msgid = row.msgid;
        model->type = row.type;
        model->title = QStringLiteral("耀耀公告");
        model->content = QStringLiteral("今晚八点，歌会开场");
        model->pushtime = QString::number(time += 3600);
        ASSERT_TRUE(LQOfficialDBOperate::writeDataToOfficialMessageTableWithModel(model));
    }
    const auto screen = openAlone(0);
    QStringList rows;
    for (const LQOfficialMessagePtr &record : screen->dataSource())
        rows << (record->type == "-1" ? "time " : "") + record->msgid;
    EXPECT_EQ(rows, (QStringList { "time o-single", "o-single", "time o-multi", "o-multi" }));
    // Every row on the table is drawn: no pill closes the list.
    ui::TableView &table = screen->tableView();
    qreal drawnHeight = 0;
    for (const LQOfficialMessagePtr &record : screen->dataSource())
        drawnHeight += LQOfficialViewController::getCellHeightWithModel(*record);
    EXPECT_DOUBLE_EQ(table.contentSize().height(), drawnHeight);
    lqtest::saveSnapshot(ui::snapshot(*window, 2), "official-unknown-kinds");
}

} // namespace
