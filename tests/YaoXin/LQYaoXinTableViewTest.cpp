// The conversation list over the user's rows: reloads, the unread total,
// swipe deletion with its clean-up, and the cells each row kind gets.
#include "LQYaoXinTableView.h"
#include "Button.h"
#include "LQEmptyView.h"
#include "LQNameLevelView.h"
#include "LQNewSingleChatTableViewCell.h"
#include "LQOfficialDBOperate.h"
#include "LQRefreshHeader.h"
#include "LQSingleChatTableViewCell.h"
#include "LQUnreadBadge.h"
#include "Label.h"
#include "YaoXinTestSupport.h"

namespace
{

class LQYaoXinTableViewTest : public YaoXinRowsTest
{
protected:
    std::shared_ptr<LQYaoXinTableView> makeList()
    {
        auto list = std::make_shared<LQYaoXinTableView>(QRectF(0, 0, 375, 554));
        list->layoutIfNeeded();
        return list;
    }
    static QStringList typeIds(const LQYaoXinList &rows)
    {
        QStringList ids;
        for (const auto &r : rows)
            ids << r->typeId;
        return ids;
    }
    void official(const QString &msgid, const QString &msgType)
    {
        auto m = std::make_shared<LQOfficialMessageModel>();
        m->msgid = msgid;
        m->msgtype = msgType;
        m->title = msgid;
        ASSERT_TRUE(LQOfficialDBOperate::writeDataToOfficialMessageTableWithModel(m));
    }
};

TEST_F(LQYaoXinTableViewTest, TheTotalCountsChatsGiftsAndRequestsOnly)
{
    chat("20001", 3);
    row("GiftAward");
    setCounter(giftKey(), "2");
    row("FriendRequest", { { "nickname", "路人甲" } });
    setCounter(friendKey(), "1");
    row("OfficialMessage", { { "unread", "5" } });
    row("RecommendAnchor", { { "unread", "1" } });
    row("vevozevChat88", { { "unread", "4" } });
    row("singleChat20099", { { "uid", "20099" } }); // no chat table yet
    auto list = makeList();
    EXPECT_EQ(typeIds(list->dataArray()),
        (QStringList { "singleChat20099", "vevozevChat88", "RecommendAnchor", "OfficialMessage",
            "FriendRequest", "GiftAward", "singleChat20001" }))
        << "newest first";
    EXPECT_EQ(list->dataArray().first()->unread, "0");
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_EQ(totals.last(), 6)
        << "3 unread messages, 2 gifts, 1 request; the rest are not counted";
}

TEST_F(LQYaoXinTableViewTest, PagesComeAsTheUserScrollsAndEachChatReadsItsOwnCount)
{
    // More peers than one counting statement takes.
    constexpr int kPeers = 520;
    for (int i = 0; i < kPeers; ++i)
        chat(QString::number(21'000 + i), i % 4);
    row("singleChat../x", { { "uid", "../x" } });
    auto list = makeList();
    EXPECT_EQ(list->dataArray().size(), LQYaoXinTableView::kPageRows);
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_EQ(totals.last(), LQUnreadBadge::kMostCounted)
        << "780 unread, counted up to the badge's 99+";

    for (qsizetype shown = 0; shown != list->dataArray().size();) {
        shown = list->dataArray().size();
        list->setContentOffset(QPointF(0, list->contentSize().height() - list->bounds().height()));
    }
    ASSERT_EQ(list->dataArray().size(), kPeers + 1);
    EXPECT_EQ(typeIds(list->dataArray()), typeIds(LQYaoXinDBOperate::selectYaoXinInfosTable()))
        << "the pages read in turn are the whole list's order";
    for (const auto &r : list->dataArray()) {
        const int peer = r->uid.toInt() - 21'000;
        EXPECT_EQ(r->unread, r->uid == "../x" ? "0" : QString::number(peer % 4))
            << r->typeId.toStdString();
    }

    chat("29999", 1);
    LQNotificationCenter::sendNotificationWithName("YaoXinRefresh");
    EXPECT_EQ(list->dataArray().size(), kPeers + 1) << "a reload reads as many rows as were read";
    EXPECT_EQ(list->dataArray().first()->typeId, "singleChat29999");
}

TEST_F(LQYaoXinTableViewTest, AnEmptyListShowsTheEmptyViewUntilAFiledRowRefreshesIt)
{
    auto list = makeList();
    ASSERT_NE(list->emptyView(), nullptr);
    EXPECT_EQ(list->tableFooterView(), list->emptyView());
    EXPECT_EQ(list->emptyView()->frame().height(), 667 - 64 - 49 - 5);
    chat("20002", 1);
    LQNotificationCenter::sendNotificationWithName("YaoXinRefresh");
    EXPECT_EQ(list->emptyView(), nullptr);
    EXPECT_EQ(list->dataArray().size(), 1);
    EXPECT_EQ(totals.last(), 1);
}

TEST_F(LQYaoXinTableViewTest, RetappingTheTabAnimatesTheHeaderAndReloads)
{
    auto list = makeList();
    chat("20003", 2);
    const int posted = int(totals.size());
    LQNotificationCenter::sendNotificationWithName("YaoXinRefreshAnimation");
    EXPECT_TRUE(list->header().isRefreshing()
        || list->header().state() == ui::RefreshComponent::State::Idle);
    EXPECT_GT(totals.size(), posted);
    EXPECT_EQ(list->dataArray().size(), 1);
    advance(LQRefreshHeader::kEndDelayMs + 1000);
    EXPECT_EQ(list->header().state(), ui::RefreshComponent::State::Idle);
}

TEST_F(LQYaoXinTableViewTest, SwipeDeletionCleansUpByKindAndReloadsLater)
{
    struct Case {
        QString typeId;
        QString rowUid;
        bool rowStays; // kept hidden (isdelete "1") instead of removed
        QString officialLeft; // msgids left in the official table
        bool chatCleared;
        bool giftCleared;
    } cases[] = {
        { "singleChat20010", "20010", false, "o1,n1", true, false },
        { "vevozevChat77", "", true, "o1,n1", false, false },
        { "GiftAward", "", false, "o1,n1", false, true },
        { "FriendRequest", "", false, "o1,n1", false, false },
        { "OfficialMessage", "", false, "n1", false, false },
        { "NotificationMessage", "", false, "o1", false, false },
        { "RecommendAnchor", "", false, "o1,n1", false, false },
        { "SomethingNew", "", false, "o1,n1", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typeId.toStdString());
        LQYaoXinDBOperate::deleteYaoXinInfosWithWhereDict({ { "typeId", c.typeId } });
        LQOfficialDBOperate::deleteAllOfficialMessageTableDataWithMsgType("0");
        LQOfficialDBOperate::deleteAllOfficialMessageTableDataWithMsgType("1");
        official("o1", "0");
        official("n1", "1");
        chat("20010", 2);
        setCounter(giftKey(), "4");
        setCounter(friendKey(), "3");
        if (c.typeId != "singleChat20010")
            row(c.typeId, { { "uid", c.rowUid } });
        auto list = makeList();
        const int shown = int(list->dataArray().size());
        const int index = int(typeIds(list->dataArray()).indexOf(c.typeId));
        ASSERT_GE(index, 0);
        const int posted = int(totals.size());
        list->deleteRow(index);
        EXPECT_EQ(list->dataArray().size(), shown - 1) << "the row leaves the screen at once";
        const LQYaoXinPtr stored = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId(c.typeId);
        EXPECT_EQ(stored->typeId.isEmpty(), !c.rowStays);
        if (c.rowStays) {
            EXPECT_EQ(stored->isdelete, "1");
        }
        QStringList left;
        for (const char *kind : { "0", "1" }) {
            for (const auto &m : LQOfficialDBOperate::selectOfficialMessageTableWithMsgType(kind))
                if (m->type != "-1")
                    left << m->msgid;
        }
        EXPECT_EQ(left.join(','), c.officialLeft);
        EXPECT_EQ(LQSingleChatDBOperate::selectSingleChatMessageCountWithFid("20010"),
            c.chatCleared ? 0 : 3);
        EXPECT_EQ(LQUserDefaultsStore::readUserDefaultsWithKey(giftKey()).toString(),
            c.giftCleared ? "0" : "4");
        EXPECT_EQ(LQUserDefaultsStore::readUserDefaultsWithKey(friendKey()).toString(), "3")
            << "the request counter stays";
        advance(LQYaoXinTableView::kReloadAfterDeleteMs - 1);
        EXPECT_EQ(totals.size(), posted) << "no reload before 0.35 s";
        advance(1);
        EXPECT_EQ(totals.size(), posted + 1) << "the reload posts the total again";
        LQYaoXinDBOperate::deleteYaoXinInfosWithWhereDict({ { "typeId", "singleChat20010" } });
    }
}

TEST_F(LQYaoXinTableViewTest, ARowThatCannotBeDeletedStaysButItsCleanUpRuns)
{
    row("GiftAward");
    setCounter(giftKey(), "5");
    auto list = makeList();
    // Gone from the table behind the list's back: the delete changes nothing.
    LQYaoXinDBOperate::deleteYaoXinInfosWithWhereDict({ { "typeId", "GiftAward" } });
    list->deleteRow(0);
    EXPECT_EQ(LQUserDefaultsStore::readUserDefaultsWithKey(giftKey()).toString(), "0");
    advance(LQYaoXinTableView::kReloadAfterDeleteMs);
    EXPECT_TRUE(list->dataArray().isEmpty());
}

TEST_F(LQYaoXinTableViewTest, AChatRowWhoseUidIsNoUidTouchesNoTable)
{
    chat("20020", 1);
    row("singleChat../20020", { { "uid", "../20020" } });
    const QStringList before = tables();
    auto list = makeList();
    const int index = int(typeIds(list->dataArray()).indexOf("singleChat../20020"));
    ASSERT_GE(index, 0);
    logLines.clear();
    list->deleteRow(index);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(LQSingleChatDBOperate::selectSingleChatMessageCountWithFid("20020"), 2);
    EXPECT_FALSE(logLines.isEmpty()) << "the refusal is logged";
}

TEST_F(LQYaoXinTableViewTest, EachRowKindGetsItsCell)
{
    chat("1000", 0, { { "nickname", "客服小耀" } });
    chat("20030", 0, { { "nickname", "阿猫" }, { "markname", "猫猫" } });
    for (const char *typeId : { "GiftAward", "FriendRequest", "OfficialMessage",
             "NotificationMessage", "RecommendAnchor", "vevozevChat5", "Unknown" })
        row(typeId, { { "nickname", "n" } });
    auto list = makeList();
    list->setFrame({ 0, 0, 375, 2000 });
    list->layoutIfNeeded();
    const QMap<QString, QString> expected { { "singleChat1000", "SingleCell" },
        { "singleChat20030", "newSingleCell" }, { "GiftAward", "SingleCell" },
        { "FriendRequest", "SingleCell" }, { "OfficialMessage", "SingleCell" },
        { "NotificationMessage", "SingleCell" }, { "RecommendAnchor", "SingleCell" },
        { "vevozevChat5", "VevOzevCell" }, { "Unknown", "" } };
    ASSERT_EQ(list->dataArray().size(), expected.size());
    for (int i = 0; i < list->dataArray().size(); ++i) {
        const QString typeId = list->dataArray()[i]->typeId;
        SCOPED_TRACE(typeId.toStdString());
        auto cell = list->cellForRowAtIndexPath({ 0, i });
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), expected.value(typeId));
        EXPECT_EQ(cell->frame().height(), 70);
        EXPECT_EQ(dynamic_cast<LQSingleChatTableViewCell *>(cell.get()) != nullptr,
            expected.value(typeId) == "SingleCell");
    }
}

// A reload (a new message, the tab tapped again) hands each conversation
// the cell that showed it, wherever its row moves: refilled with what it
// shows already, its texts are not measured again.
TEST_F(LQYaoXinTableViewTest, AReloadRefillsTheCellThatShowedEachConversation)
{
    for (const char *uid : { "20001", "20002", "20003", "20004" })
        chat(uid, 0, { { "nickname", QString("n%1").arg(uid) } });
    auto list = makeList();
    const auto cellsByRow = [&] {
        QMap<QString, const ui::TableViewCell *> cells;
        for (int i = 0; i < list->dataArray().size(); ++i)
            cells.insert(list->dataArray()[i]->typeId, list->cellForRowAtIndexPath({ 0, i }).get());
        return cells;
    };
    const auto before = cellsByRow();
    ASSERT_EQ(before.size(), 4);
    list->initData();
    list->layoutIfNeeded();
    EXPECT_EQ(cellsByRow(), before);
    chat("20001", 1); // the oldest becomes the newest
    list->initData();
    list->layoutIfNeeded();
    EXPECT_EQ(list->dataArray().first()->typeId, "singleChat20001");
    EXPECT_EQ(cellsByRow(), before);
}

// The cells drawn from one row, for the titles, badges, marks and drafts they show.
class YaoXinCellsTest : public YaoXinRowsTest
{
};

TEST_F(YaoXinCellsTest, FixedRowsShowTheirTitlesMarksAndCounters)
{
    setCounter(giftKey(), "12");
    setCounter(friendKey(), "150");
    row("NotificationMessage", { { "unread", "3" } });
    struct Case {
        QString typeId, uid, nickname;
        QString title;
        bool mark;
        bool badgeHidden;
        QString badge;
    } cases[] = {
        { "GiftAward", "", "x", "礼物消息", false, false, "12" },
        { "FriendRequest", "10104", "路人甲", "路人甲", false, false, "99+" },
        // A stored name that would turn itself around and ring: shown as it reads.
        { "FriendRequest", "10104", QString::fromUtf16(u"\u202Egnp.exe\u200F") + QChar(7),
            "gnp.exe", false, false, "99+" },
        { "OfficialMessage", "", "", "耀耀官方", true, true, "" },
        { "NotificationMessage", "", "", "耀耀通知", true, false, "1" },
        { "RecommendAnchor", "", "今晚推荐", "今晚推荐", false, true, "" },
        { "singleChat1000", "1000", "客服小耀", "我的客服", true, true, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typeId.toStdString());
        auto model = std::make_shared<LQYaoXinModel>();
        model->typeId = c.typeId;
        model->uid = c.uid;
        model->nickname = c.nickname;
        model->unread = c.typeId == "NotificationMessage" ? "3" : "";
        LQSingleChatTableViewCell cell("SingleCell");
        cell.setFrame({ 0, 0, 375, 70 });
        cell.setModel(model);
        EXPECT_EQ(cell.nameLabel().text(), c.title);
        EXPECT_EQ(cell.officialIcon().isHidden(), !c.mark);
        EXPECT_EQ(cell.unreadCountBtn().isHidden(), c.badgeHidden);
        if (!c.badgeHidden) {
            EXPECT_EQ(cell.unreadCountBtn().title(), c.badge);
        }
    }
}

TEST_F(YaoXinCellsTest, BadgesFollowTheUnreadCount)
{
    struct Case {
        QString unread;
        bool hidden;
        QString title;
        QString image;
    } cases[] = { { "0", true, "", "" }, { "", true, "", "" },
        { "7", false, "7", "YaoXin_Cell_Unread_Circle" },
        { "42", false, "42", "YaoXin_Cell_Unread_Ellipse" },
        { "100", false, "99+", "YaoXin_Cell_Unread_Over_99" }, { "x5", true, "", "" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unread.toStdString());
        auto model = std::make_shared<LQYaoXinModel>();
        model->typeId = "singleChat20040";
        model->uid = "20040";
        model->unread = c.unread;
        LQNewSingleChatTableViewCell cell("newSingleCell");
        cell.setModel(model);
        EXPECT_EQ(cell.unreadCountBtn().isHidden(), c.hidden);
        if (!c.hidden) {
            EXPECT_EQ(cell.unreadCountBtn().title(), c.title);
            EXPECT_EQ(cell.unreadCountBtn().backgroundImage(), ui::Image::named(c.image));
        }
    }
}

TEST_F(YaoXinCellsTest, AKeptDraftReplacesThePreviewInBothChatCells)
{
    LQUserDefaultsStore::addUserDefaultsWithKey(
        "SingleChatDraftBox", QVariantMap { { "20050", "明天见" } });
    for (const QString uid : { "20050", "20051", "1000" }) {
        SCOPED_TRACE(uid.toStdString());
        auto model = std::make_shared<LQYaoXinModel>();
        model->typeId = "singleChat" + uid;
        model->uid = uid;
        model->content = "最后一条";
        LQNewSingleChatTableViewCell chatCell("newSingleCell");
        chatCell.setModel(model);
        LQSingleChatTableViewCell fixedCell("SingleCell");
        fixedCell.setModel(model);
        for (ui::Label *label : { &chatCell.contentLabel(), &fixedCell.contentLabel() }) {
            if (uid == "20050") {
                EXPECT_EQ(label->text(), "[草稿]明天见");
                ASSERT_GE(label->attributedText().runs().size(), 2u);
                EXPECT_EQ(label->attributedText().attributesAt(0).foregroundColor, QColor(Qt::red));
                EXPECT_NE(label->attributedText().attributesAt(5).foregroundColor, QColor(Qt::red));
            } else {
                EXPECT_EQ(label->text(), "最后一条");
            }
        }
    }
}

TEST_F(YaoXinCellsTest, AChatShowsTheRemarkNameBeforeTheNickname)
{
    auto model = std::make_shared<LQYaoXinModel>();
    model->typeId = "singleChat20060";
    model->uid = "20060";
    model->nickname = "阿猫";
    model->markname = "猫猫";
    LQNewSingleChatTableViewCell cell("newSingleCell");
    cell.setModel(model);
    ASSERT_TRUE(cell.nameLevelView().nameLabel());
    EXPECT_EQ(cell.nameLevelView().nameLabel()->text(), "猫猫");
    model->markname.clear();
    cell.setModel(model);
    EXPECT_EQ(cell.nameLevelView().nameLabel()->text(), "阿猫");
}

} // namespace
