// The message centre's row of a room chat: its summary by line type, the
// unread dot, the live microphone, the own-room badge and its random colour.
#include "Button.h"
#include "ImageView.h"
#include "LQBarChatTableViewCell.h"
#include "LQCacheDataShare.h"
#include "LQRandomSelectManager.h"
#include "LQUserInfosModel.h"
#include "Label.h"
#include "UiTestSupport.h"

namespace
{

// Fills one room cell again and again with rows built from field maps, and checks the summary,
// dot, microphone and badge it then shows. barRow() starts from a complete row and lets the given
// fields replace its defaults, so a case names only what it varies. The cell also depends on
// shared state: the signed-in user in the data store, which decides the own-room badge, and the
// random source behind the badge's colour. The fixture sets up the first and restores the second
// after each test.
std::shared_ptr<LQYaoXinModel> barRow(const QVariantMap &fields)
{
    QVariantMap all { { "roomId", "10201" }, { "roomName", QStringLiteral("早安电台") },
        { "nickname", QStringLiteral("小鹿") }, { "msg", "hi" }, { "type", "1" },
        { "time", "1765760400000" } };
    all.insert(fields);
    return LQBaseModel::initWithJsonDict<LQYaoXinModel>(all);
}

class BarChatTableViewCellTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The store is shared by the whole process, so it is emptied before the user goes in and
        // again in TearDown.
        LQCacheDataShare::resetShareStore();
        auto me = std::make_shared<LQUserInfosModel>();
        me->uid = "10001";
        me->roomId = "10001";
        LQCacheDataShare::shareStore()->setUserDetailInfo(me);
    }
    void TearDown() override
    {
        LQRandomSelectManager::random() = m_draw;
        LQCacheDataShare::resetShareStore();
        UiTest::TearDown();
    }
    LQBarChatTableViewCell cell { QStringLiteral("VevOzevCell") };

private:
    // Taken when the fixture is constructed, before a test body can replace the source; TearDown
    // puts it back, or a fixed draw would leak into later tests.
    std::function<quint32()> m_draw = LQRandomSelectManager::random();
};

TEST_F(BarChatTableViewCellTest, TheSummaryFollowsTheLastLinesType)
{
    // Types 2, 4 and 10 put the sender's nickname in front, and 4 and 10 also append the message.
    // Types 5, 6, 7 and 11 show a fixed label and drop the "x", and the remaining types, the empty
    // one included, fall back to the room label.
    struct Case {
        QString type, msg, content;
    } cases[] = {
        { "1", QStringLiteral("大家好"), QStringLiteral("大家好") },
        { "2", "", QStringLiteral("小鹿:[表情]") },
        { "4", QStringLiteral("恭喜发财"), QStringLiteral("小鹿:[红包]恭喜发财") },
        { "5", "x", QStringLiteral("[红包消息]") },
        { "6", "x", QStringLiteral("[红包消息]") },
        { "7", "x", QStringLiteral("[红包消息]") },
        { "10", QStringLiteral("芝麻"), QStringLiteral("小鹿:[口令红包]芝麻") },
        { "11", "x", QStringLiteral("[图片]") },
        { "3", "x", QStringLiteral("[包房消息]") },
        { "8", "x", QStringLiteral("[包房消息]") },
        { "9", "x", QStringLiteral("[包房消息]") },
        { "", "x", QStringLiteral("[包房消息]") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        cell.setModel(barRow({ { "type", c.type }, { "msg", c.msg } }));
        EXPECT_EQ(cell.contentLabel().text(), c.content);
    }
}

TEST_F(BarChatTableViewCellTest, DotMicrophoneAndBadgeFollowTheRow)
{
    // The order matters because one cell is reused: the live first row is followed by one that
    // must switch everything off. The last case shows that counts above 1, "3" and "2", act like
    // "1".
    struct Case {
        QString unread, haveMC, roomId;
        bool dot, live;
        QString remark;
    } cases[] = {
        { "1", "1", "10201", true, true, QStringLiteral("我的关注") },
        { "0", "0", "10001", false, false, QStringLiteral("我的包房") },
        { "", "", "10202", false, false, QStringLiteral("我的关注") },
        { "3", "2", "10001", true, true, QStringLiteral("我的包房") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.roomId.toStdString() + "/" + c.haveMC.toStdString());
        cell.setModel(
            barRow({ { "unread", c.unread }, { "haveMC", c.haveMC }, { "roomId", c.roomId } }));
        EXPECT_EQ(!cell.unreadDot().isHidden(), c.dot);
        EXPECT_EQ(cell.hotBtn().imageView()->isAnimating(), c.live)
            << "a reused row that is no longer live stops its microphone";
        EXPECT_EQ(cell.hotBtn().imageView()->animationImages().size(), c.live ? 3 : 0);
        EXPECT_EQ(cell.remarkBtn().title(), c.remark);
    }
    EXPECT_EQ(cell.nameLabel().text(), QStringLiteral("早安电台"));
}

TEST_F(BarChatTableViewCellTest, TheBadgeColourIsDrawnEachTimeTheRowIsFilled)
{
    const QStringList colours { "#fd97c1", "#f8b953", "#fb7f54", "#8dd981", "#c395e5" };
    // The draws modulo 5 give 0, 1, 4 and 0. The largest value checks that the remainder is taken
    // unsigned: read as a signed -1 it would give no valid index.
    for (quint32 draw : { 0u, 6u, 9u, 0xFFFFFFFFu }) {
        LQRandomSelectManager::random() = [draw] { return draw; };
        const QStringList pair = LQRandomSelectManager::getRandomYaoBaNameColorAndImageColor();
        EXPECT_EQ(pair.value(1), colours.value(int(draw % 5)));
        cell.setModel(barRow({}));
        EXPECT_EQ(cell.remarkBtn().titleColor(ui::Control::Normal), QColor(colours[draw % 5]));
    }
    EXPECT_EQ(LQRandomSelectManager::pairAt(0).value(0), "Vevozev_Circle_Rose");
}

} // namespace
