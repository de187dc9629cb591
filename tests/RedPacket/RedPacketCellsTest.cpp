/*
 * Checks the two chat cells for red packets, the bubble and the one-line notice, by filling them
 * from one-to-one messages and from room lines and reading back their pictures, texts, colours and
 * frames. The cells sit in a real window, so taps travel the usual way through hit testing to the
 * delegate, which writes the models down. Several tests fill one cell repeatedly, because a reused
 * cell must drop what the last row left, apart from an unknown kind or state. The hold after a tap
 * depends on the test clock.
 */
#include "ChatTestSupport.h"

#include "ContrastRatio.h"
#include "LQButton.h"
#include "LQChatRedPacketCell.h"
#include "LQChatRedPacketTipCell.h"
#include "LQNotificationCenter.h"

using namespace chattest;

namespace
{

// Writes down the packets the cells report.
class PacketTaps : public LQChatBaseCellDelegate
{
public:
    // Holds the models by shared pointer, so they stay readable after the cell is filled with
    // another row.
    std::vector<std::shared_ptr<LQSingleChatMessageModel>> taps;
    void didClickRedPacket(
        LQChatBaseCell &, const std::shared_ptr<LQSingleChatMessageModel> &model) override
    {
        taps.push_back(model);
    }
};

class RedPacketCellsTest : public ChatTest
{
protected:
    std::shared_ptr<LQChatRedPacketCell> packetCell()
    {
        auto c = std::make_shared<LQChatRedPacketCell>();
        c->setFrame(QRectF(0, 0, 375, 142));
        window->addSubview(c);
        // The cell gets the address of a fixture member, which has to outlive any tap sent to the
        // cell.
        c->delegate = &taps;
        return c;
    }
    std::shared_ptr<LQChatRedPacketTipCell> tipCell()
    {
        auto c = std::make_shared<LQChatRedPacketTipCell>();
        c->setFrame(QRectF(0, 0, 375, 30));
        window->addSubview(c);
        return c;
    }
    // Works out the picture's name from the button's own kind, state and side, checks that the
    // button really shows that picture, and returns the name for the caller to compare. The check
    // inside is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    static QString picture(LQChatRedPacketCell &c)
    {
        const LQChatRedPacketButton &b = c.redPacketBtn();
        const QString name = LQChatRedPacketButton::redPacketImageName(
            b.redPacketType, b.redPacketState, b.redPacketSide);
        EXPECT_EQ(b.backgroundImage(), ui::Image::named(name)) << qPrintable(name);
        return name;
    }
    void tapBubble(LQChatRedPacketCell &c)
    {
        // Without the layout the button could still have an old frame, and the tap would land
        // beside it. The tap goes through the window, so a button with interaction off does not
        // receive it.
        c.layoutIfNeeded();
        window->tap(c.redPacketBtn().convertPointTo(c.redPacketBtn().bounds().center(), nullptr));
    }
    PacketTaps taps;
};

TEST_F(RedPacketCellsTest, BubblePictureFollowsKindStateAndSide)
{
    struct Case {
        int type, state, side;
        const char *name;
    };
    // State 1 is a new packet and 2 an opened one, side 0 is left and 1 right. Password packets
    // look the same in both states. A kind, state or side outside these values gives an empty
    // name.
    const Case cases[] = {
        { 1, 1, 0, "redPacket_left_new" },
        { 1, 1, 1, "redPacket_right_new" },
        { 1, 2, 0, "redPacket_left_opened" },
        { 1, 2, 1, "redPacket_right_opened" },
        { 2, 1, 0, "redPacket_password_left" },
        { 2, 2, 0, "redPacket_password_left" },
        { 2, 1, 1, "redPacket_password_right" },
        { 2, 2, 1, "redPacket_password_right" },
        { 1, 0, 0, "" },
        { 0, 1, 0, "" },
        { 3, 1, 1, "" },
        { 1, 1, 2, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(LQChatRedPacketButton::redPacketImageName(c.type, c.state, c.side),
            QString::fromLatin1(c.name))
            << c.type << " " << c.state << " " << c.side;
}

TEST_F(RedPacketCellsTest, RowsShowSideMarkAndTitleAndReuseKeepsUnknownKindAndState)
{
    auto c = packetCell();
    // The user's own grabbed normal packet: right side, marked.
    c->setupCellWithSingleChatModel(message({ { "uid", kOwnUid }, { "type", "1" }, { "state", "1" },
        { "content", QStringLiteral("恭喜发财") } }));
    // The bubble is 120 wide and keeps 5 points from the edge: 375 - 125 = 250 on the right, x 5
    // on the left.
    EXPECT_EQ(c->redPacketBtn().frame(), QRectF(375 - 125, 5, 120, 132));
    // The message's state numbers are not the button's: "1" in the message becomes the button's 2,
    // opened, while "0" and "2" both become 1, new.
    EXPECT_EQ(picture(*c), "redPacket_right_opened");
    EXPECT_FALSE(c->openedLabel().isHidden());
    EXPECT_EQ(c->openedLabel().text(), QStringLiteral("已领取"));
    EXPECT_EQ(c->messageBtn().title(), QStringLiteral("恭喜发财"));
    // The peer's password packet: left, its password as the title, no mark.
    c->setupCellWithSingleChatModel(message({ { "uid", kPeerUid }, { "type", "2" },
        { "state", "0" }, { "pwd", QStringLiteral("芝麻开门") } }));
    EXPECT_EQ(c->redPacketBtn().frame(), QRectF(5, 5, 120, 132));
    EXPECT_EQ(c->messageBtn().frame(), QRectF(14, 60, 98, 40));
    EXPECT_EQ(picture(*c), "redPacket_password_left");
    EXPECT_TRUE(c->openedLabel().isHidden());
    EXPECT_EQ(c->messageBtn().title(), QStringLiteral("芝麻开门"));
    // Unknown kind and state keep the reused cell's: still a password packet, unmarked.
    c->setupCellWithSingleChatModel(
        message({ { "uid", kPeerUid }, { "type", "9" }, { "state", "7" } }));
    // Kind 9 and state 7 match nothing, so the button keeps kind 2 and state 1 from the password
    // packet before it.
    EXPECT_EQ(c->redPacketBtn().redPacketType, 2);
    EXPECT_EQ(c->redPacketBtn().redPacketState, 1);
    // An expired packet looks new.
    c->setupCellWithSingleChatModel(
        message({ { "uid", kPeerUid }, { "type", "1" }, { "state", "2" } }));
    EXPECT_EQ(picture(*c), "redPacket_left_new");
    EXPECT_TRUE(c->openedLabel().isHidden());
}

TEST_F(RedPacketCellsTest, TheGreetingShowsWholeOnTwoLinesInsideTheCardOnEitherSide)
{
    const QString greeting = QStringLiteral("恭喜发财，大吉大利");
    auto c = packetCell();
    // One cell takes both sides in turn, so the second pass also shows that the insets of the
    // first do not stay behind.
    for (const QString &uid : { kOwnUid, kPeerUid }) {
        SCOPED_TRACE(uid.toStdString());
        c->setupCellWithSingleChatModel(message(
            { { "uid", uid }, { "type", "1" }, { "state", "1" }, { "content", greeting } }));
        c->layoutIfNeeded();
        c->messageBtn().layoutIfNeeded();
        const ui::TextLayout &shown = c->messageBtn().titleLabel()->currentLayout();
        EXPECT_FALSE(shown.isTruncated());
        EXPECT_EQ(shown.lineCount(), 2);
        // Not truncated and two lines would also hold for a text cut some other way, so the shown
        // characters are compared as well.
        EXPECT_EQ(shown.shownText().string(), greeting);
        // The card is the picture less its tail (8 points) and a 2-point edge.
        const bool own = uid == kOwnUid;
        // The tail is on the right for the user's own packets and on the left for the peer's. For
        // the peer the card runs from x 8 to 118 and the text from 14 to 112, which leaves 6
        // points on each side and puts both centres at 63.
        const QRectF card = c->redPacketBtn().bounds().adjusted(own ? 2 : 8, 2, own ? -8 : -2, -2);
        const QRectF text = c->messageBtn().frame();
        EXPECT_GE(text.left() - card.left(), 6);
        EXPECT_GE(card.right() - text.right(), 6);
        EXPECT_NEAR(text.center().x(), card.center().x(), 0.5);
    }
}

TEST_F(RedPacketCellsTest, TapOnThePeersNewNormalPacketHoldsTheBubbleUntilASecondOrTheClose)
{
    auto c = packetCell();
    c->setupCellWithSingleChatModel(
        message({ { "uid", kPeerUid }, { "type", "1" }, { "state", "0" }, { "bid", "b1" } }));
    tapBubble(*c);
    ASSERT_EQ(taps.taps.size(), 1u);
    EXPECT_EQ(taps.taps[0]->bid, "b1");
    // Turning interaction off is what holds the bubble, so a quick second tap cannot report the
    // packet again.
    EXPECT_FALSE(c->redPacketBtn().isUserInteractionEnabled());
    tapBubble(*c); // held: no second grab
    EXPECT_EQ(taps.taps.size(), 1u);
    // The hold lasts exactly 1000 ms: at 999 it is still on, and one more millisecond ends it.
    advance(999);
    EXPECT_FALSE(c->redPacketBtn().isUserInteractionEnabled());
    advance(1);
    EXPECT_TRUE(c->redPacketBtn().isUserInteractionEnabled());
    // The dialog's close gives it back at once.
    tapBubble(*c);
    EXPECT_FALSE(c->redPacketBtn().isUserInteractionEnabled());
    // The clock has not moved since the tap, so the release can only come from this notification.
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("dismissOpenRedPacketView"));
    EXPECT_TRUE(c->redPacketBtn().isUserInteractionEnabled());
}

// The hold belongs to the peer's new normal packet. Password packets and the user's own still
// report each tap, which makes two here, but leave the bubble free.
TEST_F(RedPacketCellsTest, TapsOnPasswordOwnAndRoomPacketsDoNotHoldTheBubble)
{
    auto c = packetCell();
    c->setupCellWithSingleChatModel(
        message({ { "uid", kPeerUid }, { "type", "2" }, { "state", "0" }, { "pwd", "p" } }));
    tapBubble(*c);
    EXPECT_TRUE(c->redPacketBtn().isUserInteractionEnabled());
    c->setupCellWithSingleChatModel(
        message({ { "uid", kOwnUid }, { "type", "1" }, { "state", "0" } }));
    tapBubble(*c);
    EXPECT_TRUE(c->redPacketBtn().isUserInteractionEnabled());
    EXPECT_EQ(taps.taps.size(), 2u);
    // A room line sends nothing.
    auto line = LQBaseModel::initWithJsonDict<RoomChatModel>(
        QVariantMap { { "uid", kOwnUid }, { "type", "10" }, { "msg", QStringLiteral("口令") } });
    c->setupCellWithBarChatModel(line);
    c->layoutSubviews();
    // A room line stays on the left even when its uid is the user's own.
    EXPECT_EQ(c->side, 0);
    // Type 10 of a room line becomes the button's password kind, 2, and the line's msg becomes the
    // title.
    EXPECT_EQ(c->redPacketBtn().redPacketType, 2);
    EXPECT_EQ(c->redPacketBtn().frame().topLeft(), QPointF(10, 23));
    EXPECT_EQ(c->messageBtn().title(), QStringLiteral("口令"));
    tapBubble(*c);
    EXPECT_EQ(taps.taps.size(), 2u);
}

TEST_F(RedPacketCellsTest, NoticeGreysTheNamedUserByNicknameElseByRemarkName)
{
    struct Case {
        const char *content, *nickname, *markname;
        int greyStart, greyLength;
    };
    // The nickname is looked for first and the remark name only when that finds nothing. In the
    // second row 阿鹿 is not in the text, so 小鹿姐 is greyed from 0 for 3 characters; in the last the
    // nickname is empty and 老王 is found at 4. A start of -1 means that nothing is greyed.
    const Case cases[] = {
        { "小鹿领取了你的红包", "小鹿", "小鹿姐", 0, 2 },
        { "小鹿姐领取了你的红包", "阿鹿", "小鹿姐", 0, 3 },
        { "你领取了老王的红包", "", "", -1, 0 },
        { "你领取了老王的红包", "", "老王", 4, 2 },
    };
    for (const Case &k : cases) {
        auto c = tipCell();
        c->setupCellWithSingleChatModel(message(
            { { "uid", kPeerUid }, { "cid", "2020" }, { "content", QString::fromUtf8(k.content) },
                { "nickname", QString::fromUtf8(k.nickname) },
                { "markname", QString::fromUtf8(k.markname) } }));
        const auto *title = c->redPacketMessageBtn().titleLabel();
        const ui::AttributedString text = title->attributedText();
        ASSERT_EQ(text.string(), QString::fromUtf8(k.content));
        // On the chat's white page every character reads against the pill
        // (4.5 : 1 at least), and the named part stands apart.
        const QColor onPage = lqtest::over(c->tipBackgroundView().backgroundColor(), Qt::white);
        // Takes the colour of a character outside the name as the reference: the last one when the
        // name stands at the start, otherwise the first.
        const QColor rest = text.attributesAt(k.greyStart == 0 ? text.length() - 1 : 0)
                                .foregroundColor.value_or(QColor());
        for (int i = 0; i < text.length(); ++i) {
            // With start -1 and length 0 this is false for each character, so the whole text must
            // have one colour.
            const bool named = i >= k.greyStart && i < k.greyStart + k.greyLength;
            const QColor ink = text.attributesAt(i).foregroundColor.value_or(QColor());
            EXPECT_GE(lqtest::contrast(ink, onPage), 4.5) << k.content << " at " << i;
            EXPECT_EQ(ink != rest, named) << k.content << " at " << i;
        }
        c->layoutSubviews();
        // The middle of a 375 by 30 cell. The pill is as wide as its text plus 20 points, so it
        // changes with each notice.
        EXPECT_EQ(c->tipBackgroundView().center(), QPointF(187.5, 15));
        EXPECT_NEAR(c->tipBackgroundView().bounds().width(),
            LQChatRedPacketTipCell::textWidth(text.string()) + 20, 0.01);
        EXPECT_EQ(c->tipBackgroundView().bounds().height(), 20);
    }
}

TEST_F(RedPacketCellsTest, RoomNoticeNamesTheGrabberAndForTypeSevenEveryMention)
{
    auto c = tipCell();
    // The names are chosen to cover the text between them: 红包 is characters 0 and 1, 消息 is 2 and
    // 3. Greying just one of them would leave two characters in another colour.
    auto line = LQBaseModel::initWithJsonDict<RoomChatModel>(QVariantMap { { "type", "7" },
        { "gNickName", QStringLiteral("红包") }, { "nickname", QStringLiteral("消息") } });
    c->setupCellWithBarChatModel(line);
    const ui::AttributedString text = c->redPacketMessageBtn().titleLabel()->attributedText();
    EXPECT_EQ(text.string(), QStringLiteral("红包消息"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text.attributesAt(i).foregroundColor, QColor(0x77, 0x77, 0x77)) << i;
    c->layoutSubviews();
    EXPECT_TRUE(c->portrait().isHidden());
    // The same cell is filled again with a line that has neither names nor a message, so the text
    // of the row before must be gone.
    c->setupCellWithBarChatModel(
        LQBaseModel::initWithJsonDict<RoomChatModel>(QVariantMap { { "type", "5" } }));
    EXPECT_TRUE(c->redPacketMessageBtn().titleLabel()->attributedText().string().isEmpty());
}

} // namespace
