// The chat cells showing room chat lines: the sender's name above the bubble,
// the bubble always on the left, the room's own rows.
#include "ChatTestSupport.h"

#include "Image.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQChatEmotionCell.h"
#include "LQChatImageCell.h"
#include "LQChatSystemCell.h"
#include "LQChatTextCell.h"
#include "LQImageAddress.h"
#include "LQNotificationCenter.h"
#include "LQUserDefaultsStore.h"
#include "RoomChatModel.h"
#include "Snapshot.h"
#include "WebImageManager.h"

using namespace chattest;

namespace
{

// Builds a line from named fields; the tests leave out those that do not matter to them.
std::shared_ptr<RoomChatModel> roomLine(const QVariantMap &fields)
{
    auto line = std::make_shared<RoomChatModel>();
    line->setValueWithDict(fields);
    return line;
}

// Writes portrait and name taps into the same list as the inherited calls, so one comparison
// checks both their content and their order.
class RoomLineDelegate : public RecordingDelegate
{
public:
    void cellDidClickPortraitUID(LQChatBaseCell &, const QString &uid) override
    {
        calls << "portrait " + uid;
    }
    void cellDidClickNickName(LQChatBaseCell &, const QString &name, const QString &uid) override
    {
        calls << "name " + name + " " + uid;
    }
};

class ChatRoomLinesTest : public ChatTest
{
protected:
    // The cell is not laid out here. Tests call layoutSubviews() themselves where a check depends
    // on it, which lets them look at the state before layout too.
    template <class Cell> std::shared_ptr<Cell> shown(qreal height = 200)
    {
        auto cell = std::make_shared<Cell>();
        cell->setFrame(QRectF(0, 0, 375, height));
        cell->delegate = &delegate;
        window->addSubview(cell);
        return cell;
    }
    RoomLineDelegate delegate;
};

TEST_F(ChatRoomLinesTest, TheSenderIsNamedAboveAndItsTapsReachTheDelegate)
{
    auto cell = shown<LQChatTextCell>();
    // The side still follows the uid in a room, although the bubble no longer does. The empty uid
    // comes last and must fall back to 0.
    for (const auto &[uid, side] :
        std::vector<std::pair<QString, int>> { { kOwnUid, 1 }, { kPeerUid, 0 }, { "", 0 } }) {
        cell->setupCellWithBarChatModel(
            roomLine({ { "uid", uid }, { "nickname", "小红" }, { "msg", "hi" } }));
        EXPECT_EQ(cell->side, side) << uid.toStdString();
        EXPECT_EQ(cell->currentString, "hi");
    }
    EXPECT_TRUE(cell->isBarChat);
    EXPECT_EQ(cell->nameBtn().title(), "小红");
    cell->layoutSubviews();
    EXPECT_FALSE(cell->nameBtn().isHidden());
    EXPECT_FALSE(cell->portrait().isHidden());

    // The loop ended with an empty uid, so a peer's line is set again to give the taps a uid to
    // report.
    cell->setupCellWithBarChatModel(
        roomLine({ { "uid", kPeerUid }, { "nickname", "小红" }, { "msg", "hi" } }));
    cell->layoutSubviews();
    // The actions are sent straight to the controls, so this checks their wiring and not where
    // they lie on screen.
    cell->nameBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    cell->portrait().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(delegate.calls, (QStringList { "name 小红 42", "portrait 42" }));

    // The same cell back in a one-to-one chat shows no name.
    cell->setupCellWithSingleChatModel(message({ { "uid", kPeerUid }, { "content", "hi" } }));
    EXPECT_FALSE(cell->isBarChat);
    // The room line has to be dropped as well, or the reused cell would still hold a sender from
    // the room.
    EXPECT_EQ(cell->barChatModel, nullptr);
}

TEST_F(ChatRoomLinesTest, TheOwnersBadgeStandsBesideTheOwnersNameOnly)
{
    // The base cell's set-up hides the portrait; only a layout pass shows it.
    auto cell = shown<LQChatBaseCell>();
    const auto owner = roomLine({ { "uid", "7" }, { "nickname", "主播" } });
    cell->setupCellWithBarChatModel(owner);
    cell->setupRoomOwner("7");
    EXPECT_EQ(cell->isOwnerImageView().alpha(), 0) << "the portrait is hidden until laid out";

    cell->layoutSubviews();
    // Asked again after the layout pass, because the first call made its decision while the
    // portrait was hidden.
    cell->setupRoomOwner("7");
    EXPECT_EQ(cell->isOwnerImageView().alpha(), 1);
    const QRectF badge = cell->isOwnerImageView().frame();
    EXPECT_EQ(badge.size(), QSizeF(28.5, 13));
    EXPECT_GT(badge.x(), 75);
    // The name has two characters, so a badge placed right after it starts within 100 of the
    // name's left side.
    EXPECT_LT(badge.x(), 75 + 100);
    EXPECT_DOUBLE_EQ(badge.center().y(), cell->nameBtn().frame().center().y());

    cell->setupRoomOwner("8");
    EXPECT_EQ(cell->isOwnerImageView().alpha(), 0);
}

TEST_F(ChatRoomLinesTest, ARoomTextStandsLeftBelowTheNameWithItsMention)
{
    auto cell = shown<LQChatTextCell>(80);
    struct Case {
        QString toUid;
        QString expectedText;
    };
    // The line with a mention comes first, so the reused cell has to drop it for the next two.
    // Both "0" and an empty toUid mean that nobody is addressed. The space after the name comes
    // from the message itself.
    for (const Case &c :
        { Case { "55", "@小蓝 你好" }, Case { "0", " 你好" }, Case { "", " 你好" } }) {
        SCOPED_TRACE(c.toUid.toStdString());
        cell->setupCellWithBarChatModel(roomLine({ { "uid", kOwnUid }, { "toUid", c.toUid },
            { "toNickName", "小蓝" }, { "msg", " 你好" } }));
        cell->layoutSubviews();
        EXPECT_EQ(cell->messageLabel().content().string(), c.expectedText);
        EXPECT_EQ(cell->background().frame().topLeft(), QPointF(10, 23));
        EXPECT_EQ(cell->background().backgroundColor(), QColor(0xe5, 0xed, 0xf7))
            << "own lines stay on the left too";
        if (!c.toUid.isEmpty() && c.toUid != "0") {
            EXPECT_EQ(cell->messageLabel().content().attributesAt(0).foregroundColor,
                QColor(0x21, 0x22, 0x23));
        }
    }

    // A long line wraps within 0.77 of the screen; a mark set before stays.
    cell->setIsFail(true);
    cell->setupCellWithBarChatModel(
        roomLine({ { "uid", kPeerUid }, { "msg", QString(200, QChar(u'长')) } }));
    // 375 * 0.77 is 288.75; the 0.01 allows for rounding. The lower bound of 268.75 shows that the
    // line fills its width up to about one character instead of wrapping early.
    EXPECT_LE(cell->messageLabel().frame().width(), 375 * 0.77 + 0.01);
    EXPECT_GT(cell->messageLabel().frame().width(), 375 * 0.77 - 20);
    // The line carries no isFail field, and room set-up leaves the mark alone, whereas one-to-one
    // set-up without the field removes it.
    EXPECT_TRUE(cell->hasFailMark());
    EXPECT_DOUBLE_EQ(cell->failedTip().frame().x(), cell->background().frame().right() + 5);
}

TEST_F(ChatRoomLinesTest, ARoomPictureFollowsItsLineAndItsUpload)
{
    auto cell = shown<LQChatImageCell>();
    cell->setupCellWithBarChatModel(
        roomLine({ { "ID", "r1" }, { "uid", kOwnUid }, { "type", "11" } }));
    EXPECT_EQ(cell->background().frame(), QRectF(10, 23, 150, 150)) << "without a picture";
    EXPECT_FALSE(cell->messageImage().image().isNull());

    // The pixels are never looked at; the 4 to 1 shape is what matters, and it must give a bubble
    // of 250 by 150.
    const ui::Image wide(QImage(400, 100, QImage::Format_ARGB32_Premultiplied));
    cell->setupCellWithBarChatModel(
        roomLine({ { "ID", "r2" }, { "uid", kOwnUid }, { "type", "11" } }), wide);
    cell->layoutSubviews();
    EXPECT_EQ(cell->background().frame(), QRectF(10, 23, 250, 150))
        << "an own picture stays on the left";

    // Uploads are matched by the line's id.
    LQNotificationCenter::sendNotificationWithName(
        QStringLiteral("recieveProgress"), QVariantMap { { "id", "r1" }, { "progress", 0.5 } });
    // r1 was this cell's line before it was set up with r2. A late notice for it must not show
    // progress over the new picture.
    EXPECT_TRUE(cell->progressView().isHidden());
    LQNotificationCenter::sendNotificationWithName(
        QStringLiteral("recieveProgress"), QVariantMap { { "id", "r2" }, { "progress", 0.5 } });
    EXPECT_FALSE(cell->progressView().isHidden());

    cell->setIsFail(true);
    // 265 is the bubble's right edge, 10 + 250, plus the gap of 5. The mark stands to the right
    // even for an own line, because the bubble is on the left.
    EXPECT_EQ(cell->failedTip().frame().topLeft(), QPointF(250 + 15, 150 + 8));
}

TEST_F(ChatRoomLinesTest, ARoomEmotionShowsTheCataloguesFaceBelowTheName)
{
    // The catalogue's face for id 1 ("emotion/smile.png"), kept by the image loader.
    QImage yellow(50, 50, QImage::Format_ARGB32);
    yellow.fill(Qt::yellow);
    const ui::Image face(yellow);
    auto &cache = ui::WebImageManager::shared().imageCache();
    // Stored under the key of the full picture address, the same key the loader looks up, so the
    // face is there at once without a download.
    cache.storeInMemory(face,
        ui::WebImageManager::cacheKey(LQImageAddress::urlWithSubURLString("emotion/smile.png")));
    auto cell = shown<LQChatEmotionCell>();
    cell->setupCellWithBarChatModel(
        roomLine({ { "uid", kOwnUid }, { "type", "2" }, { "emojiId", "1" } }));
    EXPECT_EQ(cell->emotionImageView().frame(), QRectF(10, 23, 50, 50));
    EXPECT_TRUE(cell->emotionImageView().image() == face);
    window->layoutIfNeeded();
    // At scale 1 a point in the window is also a pixel in the picture, so the converted centre can
    // be used as it is.
    const QImage drawn = ui::snapshot(*window, 1);
    EXPECT_EQ(drawn.pixelColor(cell->emotionImageView()
                                   .convertRectTo(cell->emotionImageView().bounds(), nullptr)
                                   .center()
                                   .toPoint()),
        QColor(Qt::yellow))
        << "the face is drawn";

    // An id the catalogue lacks: the placeholder, not the last line's face.
    cell->setupCellWithBarChatModel(
        roomLine({ { "uid", kPeerUid }, { "type", "2" }, { "emojiId", "99" } }));
    EXPECT_FALSE(cell->emotionImageView().image() == face);
    // The memory cache is shared, and the yellow face would otherwise be found by whatever asks
    // for this address next.
    cache.clearMemory();
}

TEST_F(ChatRoomLinesTest, TheRoomsOwnRowsByTipType)
{
    // A stored room rule takes the place of the built-in one, so the built-in text can be expected
    // only without it.
    LQUserDefaultsStore::removeUserDefaultsWithKey(QStringLiteral("RoomTipMessageString"));
    // Both the date here and the shown time are local, so 07:30 holds in whatever time zone the
    // test runs. Room lines carry seconds.
    const QString stamp
        = QString::number(QDateTime(QDate(2026, 3, 1), QTime(7, 30)).toSecsSinceEpoch());
    struct Case {
        int tipType;
        QString msg;
        QString shown;
    };
    const QString builtInRule = QStringLiteral("请维护聊天秩序，勿传播低俗、引诱、暴露图片、敏感内"
                                               "容及广告等，违者将封停帐号。怕寂寞，来耀耀直播！");
    const std::vector<Case> cases = {
        { LQChatSystemCell::Time, stamp, "07:30" },
        { LQChatSystemCell::Time, "12345", "" },
        { LQChatSystemCell::RoomRule, "", builtInRule },
        { LQChatSystemCell::NoMention, "", QStringLiteral("暂时没有@你的消息") },
        { LQChatSystemCell::RoomSystemRow, QStringLiteral("欢迎来到直播间"),
            QStringLiteral("欢迎来到直播间") },
        { LQChatSystemCell::RoomAlert, "", "" },
        { LQChatSystemCell::Gift, QStringLiteral("不是房间行"), "" },
    };
    auto cell = shown<LQChatSystemCell>(60);
    // One cell goes through the cases in turn, so an empty expectation also proves that the text
    // before it was cleared: "12345" must wipe the 07:30, and the alert must wipe the welcome.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tipType);
        cell->tipType = c.tipType;
        cell->setupCellWithBarChatModel(
            roomLine({ { "uid", kPeerUid }, { "nickname", "小红" }, { "msg", c.msg } }));
        cell->layoutSubviews();
        EXPECT_EQ(cell->systemTipLabel().text(), c.shown);
        EXPECT_TRUE(cell->nameBtn().isHidden()) << "no name over a system row";
    }

    LQUserDefaultsStore::addUserDefaultsWithKey(
        QStringLiteral("RoomTipMessageString"), QVariantMap { { "content", "本房规则" } });
    cell->tipType = LQChatSystemCell::RoomRule;
    cell->setupCellWithBarChatModel(roomLine({ { "uid", kPeerUid } }));
    EXPECT_EQ(cell->systemTipLabel().text(), "本房规则");
    EXPECT_EQ(cell->systemTipLabel().numberOfLines(), 3);
    EXPECT_EQ(cell->systemTipLabel().textAlignment(), Qt::AlignLeft);
    // The setting is stored outside the test and is taken back so that it does not reach others.
    LQUserDefaultsStore::removeUserDefaultsWithKey(QStringLiteral("RoomTipMessageString"));
}

TEST_F(ChatRoomLinesTest, RoomMarksColourTheirRangesAndBadOnesAreSkipped)
{
    const QString text = QStringLiteral("恭喜小红获得幸运礼物");
    const QColor red(0xff, 0, 0);
    // Turns the styled text into one flag per character, x for red and a dot for anything else, so
    // a range that is off by one can be read straight from the failure.
    auto coloured = [&](const QString &type, const QVariantList &marks,
                        const QVariantList &colours) {
        const auto line = roomLine({ { "type", type }, { "mark", marks }, { "color", colours } });
        const ui::AttributedString styled = LQChatSystemCell::colouredRoomText(text, *line);
        QString flags;
        for (int i = 0; i < text.size(); ++i)
            flags += styled.attributesAt(i).foregroundColor == red ? QLatin1Char('x')
                                                                   : QLatin1Char('.');
        return flags;
    };
    struct Case {
        const char *name;
        QString type;
        QVariantList marks;
        QVariantList colours;
        QString flags;
    };
    // A range names its first character and its end. The end is left out, so "0-4" colours 4
    // characters, except for type 12, where it is included and colours 5. Marks pair with colours
    // by position, so "4-6" without a second colour is skipped. The text has 10 characters, and
    // "8-20" is dropped whole instead of being cut to fit.
    const std::vector<Case> cases = {
        { "system row one longer", "12", { "0-4" }, { "ff0000" }, "xxxxx....." },
        { "other line", "7", { "0-4" }, { "ff0000" }, "xxxx......" },
        { "mark without colour", "7", { "0-2", "4-6" }, { "ff0000" }, "xx........" },
        { "past the end", "7", { "8-20" }, { "ff0000" }, ".........." },
        { "backwards", "7", { "5-2" }, { "ff0000" }, ".........." },
        { "not a range", "7", { "a-b", "3", "-1-2" }, { "ff0000", "ff0000", "ff0000" },
            ".........." },
    };
    for (const Case &c : cases)
        EXPECT_EQ(coloured(c.type, c.marks, c.colours), c.flags) << c.name;
}

} // namespace
