// The room text chat's cell factory: the cell and height of each line type,
// the stored chat rules, the taps it relays, and a list of every kind drawn.
#include "LQButton.h"
#include "LQChatRedPacketCell.h"
#include "LQChatSystemCell.h"
#include "LQChatTextCell.h"
#include "LQNotificationCenter.h"
#include "LQRedPacketServices.h"
#include "LQRoomChatCellManager.h"
#include "LQSingleChatScreenServices.h"
#include "LQUserDefaultsStore.h"
#include "LQVevOzevChatDataSourceHelper.h"
#include "LiveChatTestSupport.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

namespace
{

RoomChatModelPtr roomCellLine(const QVariantMap &fields)
{
    auto line = LQBaseModel::initWithJsonDict<RoomChatModel>(fields);
    if (line->ID.isEmpty())
        line->ID = QString::number(qHash(fields.value("type").toString()) % 100000 + 1);
    return line;
}

struct RoomCellTaps : LQRoomChatCellManagerDelegate {
    QStringList events;
    void cellManagerDidClickRoomChatRedPacketModel(
        LQRoomChatCellManager &, LQChatBaseCell &, const RoomChatModelPtr &model) override
    {
        events << "packet:" + model->bId;
    }
    void cellManagerDidClickPortraitUID(LQRoomChatCellManager &, const QString &uid) override
    {
        events << "portrait:" + uid;
    }
    void cellManagerDidClickNickname(
        LQRoomChatCellManager &, const QString &nickname, const QString &uid) override
    {
        events << "name:" + nickname + ":" + uid;
    }
};

// The room text chat as a screen would list it: the data source's lines in
// the factory's cells.
class RoomChatList : public ui::TableViewDataSource, public ui::TableViewDelegate
{
public:
    explicit RoomChatList(ui::TableView &table)
        : m_table(table)
    {
        helper.cellManager = std::make_shared<LQRoomChatCellManager>(
            &table, std::weak_ptr<ui::ViewController>(), QStringLiteral("10201"));
        table.setSeparatorStyle(ui::TableView::SeparatorStyle::None);
        table.setDataSource(this);
        table.setDelegate(this);
    }
    ~RoomChatList() override
    {
        m_table.setDataSource(nullptr);
        m_table.setDelegate(nullptr);
    }
    int numberOfRowsInSection(ui::TableView &, int) override { return helper.numberOfData(); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override
    {
        const RoomChatModelPtr line = helper.modelAtIndex(path.row);
        return helper.cellManager->roomChatCellForModel(line, helper.imageForKey(line->key), path);
    }
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override
    {
        return helper.heightForIndexPath(path);
    }

    LQVevOzevChatDataSourceHelper helper;

private:
    ui::TableView &m_table;
};

class RoomChatCellManagerTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The red-packet cells, as the app installs them.
        LQRedPacketServices::install();
        LQCacheDataShare::resetShareStore();
        auto me = std::make_shared<LQUserInfosModel>();
        me->uid = livechattest::kOwnUid;
        LQCacheDataShare::shareStore()->setUserDetailInfo(me);
        table = add<ui::TableView>({ 0, 0, 375, 667 });
        manager = std::make_unique<LQRoomChatCellManager>(
            table.get(), std::weak_ptr<ui::ViewController>(), QStringLiteral("10201"));
    }
    void TearDown() override
    {
        manager.reset();
        LQUserDefaultsStore::removeUserDefaultsWithKey("RoomTipMessageString");
        LQCacheDataShare::resetShareStore();
        LQSingleChatScreenServices::reset();
        UiTest::TearDown();
    }
    std::shared_ptr<ui::TableView> table;
    std::unique_ptr<LQRoomChatCellManager> manager;
};

TEST_F(RoomChatCellManagerTest, EachLineTypeGetsItsCellAndHeight)
{
    const QString system = LQChatSystemCell::kReuseIdentifier;
    struct Case {
        int type;
        QString identifier; // empty: a plain cell
        int tipType;
        qreal height;
    } cases[] = {
        { -1999997, system, LQChatSystemCell::RoomAlert, 30 },
        { -1000000, system, LQChatSystemCell::Time, 30 },
        { 12, system, LQChatSystemCell::RoomSystemRow, 30 },
        { 100000, system, LQChatSystemCell::NoMention, 30 },
        { 2, "cellEmotionReuseIdentifier", -1, 73 },
        { 4, "cellRedPacketReuseIdentifier", -1, 165 },
        { 10, "cellRedPacketReuseIdentifier", -1, 165 },
        { 5, "cellRedPacketTipReuseIdentifier", -1, 30 },
        { 6, "cellRedPacketTipReuseIdentifier", -1, 30 },
        { 7, "cellRedPacketTipReuseIdentifier", -1, 30 },
        { 11, "cellImageReuseIdentifier", -1, 173 },
        { 3, "", -1, 3 },
        { 8, "", -1, 3 },
        { 9, "", -1, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        logLines.clear();
        const auto line = roomCellLine({ { "type", QString::number(c.type) }, { "msg", "m" },
            { "uid", "20" }, { "bId", "1" } });
        const auto cell = manager->roomChatCellForModel(line, {}, { 0, 0 });
        auto *chat = dynamic_cast<LQChatBaseCell *>(cell.get());
        ASSERT_TRUE(chat);
        EXPECT_EQ(cell->reuseIdentifier(), c.identifier);
        EXPECT_EQ(chat->delegate, manager.get());
        if (c.tipType >= 0)
            EXPECT_EQ(chat->tipType, c.tipType);
        if (!c.identifier.isEmpty())
            EXPECT_EQ(chat->barChatModel, line);
        EXPECT_EQ(logLines.filter("############cell 为空").size(), c.identifier.isEmpty() ? 1 : 0);
        EXPECT_EQ(LQRoomChatCellManager::heightForRoomChatModel(*line), c.height);
    }
    // Without a table a plain cell comes back, no one's.
    LQRoomChatCellManager alone(nullptr, {}, {});
    const auto cell = alone.roomChatCellForModel(roomCellLine({ { "type", "1" } }), {}, { 0, 0 });
    ASSERT_TRUE(dynamic_cast<LQChatBaseCell *>(cell.get()));
    EXPECT_EQ(static_cast<LQChatBaseCell &>(*cell).delegate, nullptr);
}

TEST_F(RoomChatCellManagerTest, TextRowsMeasureTheMentionOnlyWithANameAndAUid)
{
    // A text that just fits its lines, so that the prefix adds one.
    const QString prefix = QStringLiteral("@一个很长很长的名字 ");
    QString text = QStringLiteral("今天");
    auto measure
        = [](const QString &t) { return LQChatTextCell::sizeForMessage(t, 0, true).height() + 38; };
    while (text.size() < 200 && measure(prefix + text) == measure(text))
        text += QStringLiteral("好");
    const qreal plain = measure(text);
    const qreal mention = measure(prefix + text);
    ASSERT_GT(mention, plain) << "the case needs a prefix that adds a line";
    struct Case {
        QString toUid, toNickName;
        qreal height;
    } cases[] = { { "20", QStringLiteral("一个很长很长的名字"), mention },
        { "0", QStringLiteral("一个很长很长的名字"), plain }, { "20", "", plain } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.toUid.toStdString());
        EXPECT_EQ(LQRoomChatCellManager::heightForRoomChatModel(*roomCellLine({ { "type", "1" },
                      { "msg", text }, { "toUid", c.toUid }, { "toNickName", c.toNickName } })),
            c.height);
    }
}

TEST_F(RoomChatCellManagerTest, TheRulesAreReadAsADictionaryOrAsPlainText)
{
    const auto rules = roomCellLine({ { "type", "-1000001" } });
    const qreal builtIn = LQRoomChatCellManager::heightForRoomChatModel(*rules);
    EXPECT_GT(builtIn, 20);
    const QString longRules = QString(QStringLiteral("本房间请文明聊天。")).repeated(20);
    const QVariant stored[] = { QVariantMap { { "content", longRules } }, longRules };
    for (const QVariant &value : stored) {
        LQUserDefaultsStore::addUserDefaultsWithKey("RoomTipMessageString", value);
        EXPECT_EQ(LQChatSystemCell::roomRuleText(), longRules);
        EXPECT_GT(LQRoomChatCellManager::heightForRoomChatModel(*rules), builtIn);
        const auto cell = manager->roomChatCellForModel(rules, {}, { 0, 0 });
        EXPECT_EQ(static_cast<LQChatSystemCell &>(*cell).systemTipLabel().text(), longRules);
    }
    for (const QVariant &value : { QVariant(QVariantMap {}), QVariant(QString()) }) {
        LQUserDefaultsStore::addUserDefaultsWithKey("RoomTipMessageString", value);
        EXPECT_EQ(LQRoomChatCellManager::heightForRoomChatModel(*rules), builtIn);
    }
}

TEST_F(RoomChatCellManagerTest, TapsOnRoomLinesReachTheDelegate)
{
    RoomCellTaps taps;
    manager->delegate = &taps;
    const auto packet = roomCellLine(
        { { "type", "4" }, { "uid", "20" }, { "nickname", "阿猫" }, { "bId", "9001" } });
    const auto cell = manager->roomChatCellForModel(packet, {}, { 0, 0 });
    auto &redPacket = static_cast<LQChatRedPacketCell &>(*cell);
    redPacket.onClickRedPacket();
    redPacket.portrait().sendActionsForControlEvents(ui::Control::TouchUpInside);
    redPacket.nameBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(
        taps.events, QStringList({ "packet:9001", "portrait:20", QStringLiteral("name:阿猫:20") }));
    manager.reset();
    EXPECT_EQ(redPacket.delegate, nullptr) << "a cell never points at a factory that went";
}

TEST_F(RoomChatCellManagerTest, ServerColourMarksOutsideTheTextOrWithoutAColourAreSkipped)
{
    const auto line
        = roomCellLine({ { "type", "12" }, { "msg", QStringLiteral("月亮成为了管理员") },
            { "color", QVariantList { "#ff8800", "#00ff00", "#0000ff", "zz" } },
            { "mark", QVariantList { "0-1", "x-y", "3-99", "4-5" } } });
    const auto cell = manager->roomChatCellForModel(line, {}, { 0, 0 });
    const ui::AttributedString &text
        = static_cast<LQChatSystemCell &>(*cell).systemTipLabel().attributedText();
    EXPECT_EQ(text.attributesAt(0).foregroundColor, QColor("#ff8800"));
    EXPECT_EQ(text.attributesAt(1).foregroundColor, QColor("#ff8800"));
    for (int i = 2; i < text.string().size(); ++i)
        EXPECT_FALSE(text.attributesAt(i).foregroundColor.has_value()) << i;
}

TEST_F(RoomChatCellManagerTest, AListOfEveryKindDrawsFromItsHistoryPage)
{
    RoomChatList list(*table);
    list.helper.reloadDataForRoomID(livechattest::kRoom);
    QVariantList page;
    auto add = [&page](const QVariantMap &line) { page << line; };
    const QVariantMap who { { "uid", "10202" }, { "nickname", QStringLiteral("阿猫") } };
    add({ { "id", 1 }, { "type", "-1000000" }, { "msg", "1765760400000" } });
    add({ { "id", 2 }, { "type", "12" }, { "msg", QStringLiteral("欢迎来到早安电台") },
        { "color", QVariantList { "#ff8800" } }, { "mark", QVariantList { "0-3" } } });
    QVariantMap text = who;
    text.insert({ { "id", 3 }, { "type", "1" }, { "msg", QStringLiteral("早上好[微笑]") },
        { "toUid", livechattest::kOwnUid }, { "toNickName", QStringLiteral("我") } });
    add(text);
    QVariantMap emotion = who;
    emotion.insert({ { "id", 4 }, { "type", "2" }, { "emojiId", "1" } });
    add(emotion);
    QVariantMap packet = who;
    packet.insert(
        { { "id", 5 }, { "type", "4" }, { "bId", "9001" }, { "msg", QStringLiteral("恭喜发财") },
            { "uid", "10201" }, { "nickname", QStringLiteral("小鹿") } });
    add(packet);
    add({ { "id", 6 }, { "type", "7" }, { "nickName", QStringLiteral("阿猫") },
        { "msg", QStringLiteral("阿猫领取了小鹿的红包") } });
    QVariantMap password = who;
    password.insert({ { "id", 7 }, { "type", "10" }, { "bId", "9002" },
        { "msg", QStringLiteral("芝麻开门") } });
    add(password);
    QVariantMap picture = who;
    picture.insert({ { "id", 8 }, { "type", "11" }, { "key", "pic" } });
    add(picture);
    list.helper.registerSocketNotification();
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("10020"),
        QVariant::fromValue(
            livechattest::roomFrame(10020, { { "code", 1 }, { "msglist", page } })));
    QImage pixels(300, 200, QImage::Format_ARGB32);
    pixels.fill(QColor("#7FB2F0"));
    list.helper.addImage(ui::Image(pixels), {}, "pic");
    ASSERT_EQ(list.helper.numberOfData(), 9) << "the page and the rules notice";
    table->reloadData();
    table->layoutIfNeeded();
    QStringList kinds;
    for (int row = 0; row < 9; ++row) {
        table->scrollToRowAtIndexPath({ 0, row }, ui::TableView::ScrollPosition::Middle, false);
        table->layoutIfNeeded();
        const auto cell = table->cellForRowAtIndexPath({ 0, row });
        ASSERT_TRUE(cell) << row;
        kinds << cell->reuseIdentifier();
        EXPECT_EQ(cell->frame().height(), list.helper.heightForIndexPath({ 0, row }));
    }
    EXPECT_EQ(kinds.size(), 9);
    EXPECT_EQ(kinds.last(), "cellSystemReuseIdentifier") << "the rules notice ends the page";
    table->setContentOffset({ 0, 0 });
    table->layoutIfNeeded();
    lqtest::saveSnapshot(ui::snapshot(*window), "room-text-chat-list");
    table->scrollToRowAtIndexPath({ 0, 8 }, ui::TableView::ScrollPosition::Bottom, false);
    table->layoutIfNeeded();
    lqtest::saveSnapshot(ui::snapshot(*window), "room-text-chat-list-end");
}

} // namespace
