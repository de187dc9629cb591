/*
 * Puts chat cells into a test window, feeds them one-to-one messages built from field maps, then
 * reads frames and labels back or taps the window and looks at what the recording delegate noted.
 * One cell is often set up several times in a row, so that leftovers of an earlier message show up
 * as failures. The text tests also go through the shared layout cache, which outlives the cells,
 * while the bubble outline and live stream width are plain functions tested without a window.
 */
#include "ChatTestSupport.h"

#include "EditMenu.h"
#include "LQButton.h"
#include "LQChatEmotionCell.h"
#include "LQChatGiftCell.h"
#include "LQChatInviteToRoomCell.h"
#include "LQChatLiveStreamCell.h"
#include "LQChatTextCell.h"
#include "Pasteboard.h"
#include "Screen.h"

using namespace chattest;

namespace
{

class ChatCellsTest : public ChatTest
{
protected:
    // The cell is laid out once while still empty, before its delegate and its first model arrive.
    // Tests with several cells pass y to keep them apart, since taps go through the window.
    template <class Cell> std::shared_ptr<Cell> cell(qreal height, qreal y = 0)
    {
        auto c = std::make_shared<Cell>();
        c->setFrame(QRectF(0, y, 375, height));
        window->addSubview(c);
        c->layoutIfNeeded();
        c->delegate = &delegate;
        return c;
    }
    // Counts how often the cell's own failed mark stands among the content view's children: 0 once
    // removed, 1 when shown, 2 if it had been added twice.
    int failMarks(LQChatBaseCell &c)
    {
        int marks = 0;
        for (const auto &child : c.contentView().subviews())
            marks += child.get() == &c.failedTip();
        return marks;
    }
    RecordingDelegate delegate;
};

TEST_F(ChatCellsTest, SideFollowsTheSignedInUserAndTheFailedMarkIsSingle)
{
    // The last uid is the own one with a 0 appended, so comparing by prefix would give side 1 by
    // mistake. An empty uid counts as a peer's.
    struct Case {
        QString uid;
        int side;
    } cases[] = { { kOwnUid, 1 }, { kPeerUid, 0 }, { "", 0 }, { kOwnUid + "0", 0 } };
    auto c = cell<LQChatTextCell>(50);
    for (const auto &k : cases) {
        c->setupCellWithSingleChatModel(
            message({ { "uid", k.uid }, { "content", "hi" }, { "isFail", "1" } }));
        EXPECT_EQ(c->side, k.side) << k.uid.toStdString();
        // The model has already set the failure; setting it again must not add a second mark.
        c->setIsFail(true);
        EXPECT_EQ(failMarks(*c), 1) << k.uid.toStdString();
        // Left of an own bubble, right of a peer's.
        const QRectF bubble = c->background().frame();
        EXPECT_EQ(c->failedTip().frame().x() < bubble.x(), k.side == 1);
        c->setupCellWithSingleChatModel(message({ { "uid", k.uid }, { "content", "hi" } }));
        EXPECT_EQ(failMarks(*c), 0) << "a reused cell set up without failure";
    }
}

TEST_F(ChatCellsTest, TextSplitsAtKnownEmotionTokens)
{
    using Piece = LQChatTextCell::Piece;
    const QString smile = "emotion/smile.png";
    // A piece holds either text or a picture address. A split-off token is preceded by a text
    // piece even when that text is empty, so two smileys in a row give four pieces, yet no empty
    // piece follows the last token. The unknown [未知] is split off but stays text, while [smile]
    // and [] are not split at all.
    struct Case {
        QString text;
        std::vector<Piece> pieces;
    } cases[] = {
        { QStringLiteral("你好[微笑]"), { { QStringLiteral("你好"), {} }, { {}, smile } } },
        { QStringLiteral("[微笑][微笑]"),
            { { "", {} }, { {}, smile }, { "", {} }, { {}, smile } } },
        { "[smile] and []", { { "[smile] and []", {} } } },
        { QStringLiteral("[未知]!"),
            { { "", {} }, { QStringLiteral("[未知]"), {} }, { "!", {} } } },
        { "plain", { { "plain", {} } } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LQChatTextCell::arrayForString(c.text), c.pieces) << c.text.toStdString();
}

TEST_F(ChatCellsTest, TextBubbleFitsTheTextAndWrapsLongRunsByCharacter)
{
    const qreal widest = ui::Screen::main().bounds().width() - 50;
    const QSizeF oneLine = LQChatTextCell::sizeForMessage("hi");
    // 300 letters without a space offer no word break, so the text has to break between characters
    // to keep within the width. The height shows that it wrapped and was not cut off.
    const QSizeF unbroken = LQChatTextCell::sizeForMessage(QString(300, 'w'));
    EXPECT_LE(unbroken.width(), widest);
    EXPECT_GT(unbroken.height(), oneLine.height() * 3);

    auto c = cell<LQChatTextCell>(oneLine.height() + 25);
    c->setupCellWithSingleChatModel(
        message({ { "uid", kOwnUid }, { "content", QStringLiteral("你好[微笑]") } }));
    EXPECT_EQ(c->messageLabel().inlineViews().size(), 1u);
    const QRectF bubble = c->background().frame();
    EXPECT_DOUBLE_EQ(bubble.right(), 375 - 15);
    EXPECT_GE(bubble.height(), LQChatTextCell::kEmotionSize);
}

TEST_F(ChatCellsTest, AMeasuredTextIsTheSizeItsCellShows)
{
    auto &cache = LQChatTextLayoutCache::shared();
    const QString texts[] = { QStringLiteral("好"), QStringLiteral("周末一起看直播吗[微笑]"),
        QStringLiteral("see www.a.com/x ") + QString(120, 'w'), QStringLiteral("[微笑][微笑]\n2") };
    for (const QString &text : texts) {
        for (const QString &uid : { kPeerUid, kOwnUid }) {
            const int side = uid == kOwnUid ? 1 : 0;
            cache.clear();
            const QSizeF measured = LQChatTextCell::sizeForMessage(text, side);
            // Emptied again so that the cell has to make its own layout. If it could take over the
            // measured one, the comparison would prove nothing.
            cache.clear();
            auto shown = cell<LQChatTextCell>(measured.height() + 25);
            shown->setupCellWithSingleChatModel(message({ { "uid", uid }, { "content", text } }));
            EXPECT_EQ(shown->messageLabel().frame().size(), measured)
                << text.toStdString() << " side " << side;
        }
    }
}

// A kept layout belongs to a text, a side and the known emotions. The same three must find it
// again, and a change in one must make a new one. The steps change the side, then the emotions, so
// the count rises to 1, 2 and 3.
TEST_F(ChatCellsTest, ATextIsLaidOutOncePerSideAndEmotionCatalogue)
{
    auto &cache = LQChatTextLayoutCache::shared();
    const QString text = QStringLiteral("你好[微笑] www.a.com");
    const qint64 start = cache.madeCount();
    const QSizeF measured = LQChatTextCell::sizeForMessage(text, 0);
    auto first = cell<LQChatTextCell>(60);
    auto second = cell<LQChatTextCell>(60, 60);
    for (auto *c : { first.get(), second.get() }) {
        c->setupCellWithSingleChatModel(message({ { "uid", kPeerUid }, { "content", text } }));
        EXPECT_TRUE(c->messageLabel().hasSharedLayout());
        EXPECT_EQ(c->messageLabel().frame().size(), measured);
    }
    EXPECT_EQ(cache.madeCount() - start, 1) << "measured once, set up twice";
    first->setupCellWithSingleChatModel(message({ { "uid", kOwnUid }, { "content", text } }));
    EXPECT_EQ(cache.madeCount() - start, 2) << "the own side has its colours";
    LQCacheDataShare::shareStore()->setExpressionModelArray({});
    LQChatTextCell::sizeForMessage(text, 0);
    EXPECT_EQ(cache.madeCount() - start, 3) << "without the emotion the token is text";
    // The second cell has not been set up again, so it still shows the peer's layout from the
    // start. The address ends the text, so a point 10 in from the right edge falls on it.
    window->tap(
        second->messageLabel().convertPointTo(QPointF(second->messageLabel().bounds().width() - 10,
                                                  second->messageLabel().bounds().height() / 2),
            nullptr));
    EXPECT_EQ(delegate.calls, QStringList { "link http://www.a.com" });
}

TEST_F(ChatCellsTest, LinkTapsAreReportedWithAScheme)
{
    struct Case {
        QVariant data;
        QStringList calls;
    } cases[] = {
        { "www.a.com/x", { "link http://www.a.com/x" } },
        { "https://b.cn", { "link https://b.cn" } },
        { "http://c.org", { "link http://c.org" } },
        // A URL without a web scheme is made again behind "http://", as the address parser reads
        // it.
        { QUrl("ftp://d.net"), { "link " + QUrl("http://ftp://d.net").toString() } },
        { "", {} },
    };
    auto c = cell<LQChatTextCell>(50);
    c->setupCellWithSingleChatModel(message({ { "uid", kPeerUid }, { "content", "x" } }));
    for (const auto &k : cases) {
        delegate.calls.clear();
        c->messageLabel().onLinkTapped(k.data);
        EXPECT_EQ(delegate.calls, k.calls) << k.data.toString().toStdString();
    }
}

TEST_F(ChatCellsTest, LongPressOffersCopyAloneAndAnEmptyTextCopiesNothing)
{
    auto c = cell<LQChatTextCell>(50);
    c->setupCellWithSingleChatModel(message({ { "uid", kPeerUid }, { "content", "copy me" } }));
    // Touches are given to the window, so the bubble's centre is converted out of the bubble
    // first.
    const QPointF at = c->background().convertPointTo(c->background().bounds().center(), nullptr);
    window->touchDown(1, at);
    advance(1000);
    window->touchUp(1, at);
    ASSERT_TRUE(ui::EditMenu::shared().isVisible());
    ASSERT_EQ(ui::EditMenu::shared().items().size(), 1u);
    EXPECT_EQ(ui::EditMenu::shared().items()[0].title, ui::EditMenu::copyTitle());
    ui::EditMenu::shared().items()[0].action();
    EXPECT_EQ(ui::Pasteboard::general().string(), "copy me");
    ui::EditMenu::shared().hide();

    // The pasteboard still holds the text copied above, so finding it unchanged shows that an
    // empty text does not overwrite it.
    c->setupCellWithSingleChatModel(message({ { "uid", kPeerUid }, { "content", "" } }));
    c->copy();
    EXPECT_EQ(ui::Pasteboard::general().string(), "copy me");
}

TEST_F(ChatCellsTest, TextFailMarkTapAsksTheDelegate)
{
    // The delegate's reply decides: true keeps the mark, false clears it together with isFail, and
    // no reply leaves both standing.
    struct Case {
        std::optional<bool> answer;
        bool markAfter;
    } cases[] = { { true, true }, { false, false }, { std::nullopt, true } };
    auto c = cell<LQChatTextCell>(50);
    for (const auto &k : cases) {
        // Set up afresh in each round, because a reply of false removes the mark that the next
        // round taps.
        c->setupCellWithSingleChatModel(
            message({ { "uid", kOwnUid }, { "content", "x" }, { "isFail", "1" } }));
        delegate.answer = k.answer;
        window->tap(c->failedTip().convertPointTo(c->failedTip().bounds().center(), nullptr));
        EXPECT_EQ(c->isFail(), k.markAfter);
        EXPECT_EQ(failMarks(*c), k.markAfter ? 1 : 0);
    }
}

TEST_F(ChatCellsTest, EmotionSitsOnTheSendersSide)
{
    // The picture is 50 wide and stands 5 from the sender's edge: 375 - 50 - 5 = 320 for an own
    // message, 5 for a peer's.
    struct Case {
        QString uid;
        qreal x;
    } cases[] = { { kOwnUid, 375 - 55 }, { kPeerUid, 5 } };
    auto c = cell<LQChatEmotionCell>(70);
    for (const auto &k : cases) {
        c->setupCellWithSingleChatModel(
            message({ { "uid", k.uid }, { "objkey", "emotion/a.png" } }));
        EXPECT_EQ(c->emotionImageView().frame(), QRectF(k.x, 10, 50, 50)) << k.uid.toStdString();
    }
}

TEST_F(ChatCellsTest, InvitationsShowTheSendersSide)
{
    struct Case {
        QString uid;
        bool own;
    } cases[] = { { kOwnUid, true }, { kPeerUid, false } };
    // The cells cover 0 to 70, 100 to 190 and 200 to 270. They share one window, and an overlap
    // could send a tap to the wrong one.
    auto room = cell<LQChatInviteToRoomCell>(70);
    auto live = cell<LQChatLiveStreamCell>(90, 100);
    auto gift = cell<LQChatGiftCell>(70, 200);
    for (const auto &k : cases) {
        gift->setupCellWithSingleChatModel(message({ { "uid", k.uid }, { "giftname", "玫瑰" },
            { "num", 3 }, { "content", "送你" }, { "icon", "gift/rose.png" } }));
        EXPECT_EQ(gift->leftGiftView().view->isHidden(), k.own);
        EXPECT_EQ(gift->rightGiftView().view->isHidden(), !k.own);
        const auto &card = k.own ? gift->rightGiftView() : gift->leftGiftView();
        EXPECT_EQ(card.title->text(), "玫瑰 x 3");
        EXPECT_EQ(card.describe->text(), "送你");
        EXPECT_EQ(k.own ? 375 - card.view->frame().right() : card.view->frame().x(), 5);
        delegate.calls.clear();
        window->tap(card.button->convertPointTo(card.button->bounds().center(), nullptr));
        EXPECT_TRUE(delegate.calls.isEmpty()) << "a gift card only writes a log line";

        room->setupCellWithSingleChatModel(
            message({ { "uid", k.uid }, { "roomId", "r7" }, { "roomName", "Hall" } }));
        EXPECT_EQ(room->leftGroup().view->isHidden(), k.own);
        EXPECT_EQ(room->rightGroup().view->isHidden(), !k.own);
        const auto &shown = k.own ? room->rightGroup() : room->leftGroup();
        EXPECT_EQ(shown.title->text(), "Hall");
        delegate.calls.clear();
        window->tap(shown.enter->convertPointTo(shown.enter->bounds().center(), nullptr));
        EXPECT_EQ(delegate.calls, QStringList { "enter r7" });

        live->setupCellWithSingleChatModel(
            message({ { "uid", k.uid }, { "title", "Live" }, { "content", "come" } }));
        const QRectF border = live->borderView().frame();
        EXPECT_EQ(border.width(), 280);
        // With a width of 280 and a gap of 5, an own card starts at 375 - 5 - 280 = 90.
        EXPECT_EQ(k.own ? 375 - border.right() : border.x(), 5);
        const QRectF face = live->faceImageView().frame();
        EXPECT_EQ(k.own ? live->bgView().bounds().width() - face.right() : face.x(), 10);
        EXPECT_EQ(live->titleLabel().text(), "Live");
        delegate.calls.clear();
        window->tap(live->borderView().convertPointTo(QPointF(140, 40), nullptr));
        EXPECT_EQ(delegate.calls, QStringList { "private live" });
    }
}

TEST(LQChatBubbleOutline, KeepsTheTopCornerOnTheSendersSideSquare)
{
    // The probes lie half a unit inside a corner. A square corner contains such a point, but one
    // rounded at 18 does not: the arc's centre is at (18, 18), and (0.5, 0.5) is about 24.7 away
    // from it.
    const QRectF rect(0, 0, 100, 60);
    struct Case {
        int side;
        QPointF corner;
        bool inside;
    } cases[] = {
        { 0, { 0.5, 0.5 }, true },
        { 0, { 99.5, 0.5 }, false },
        { 0, { 0.5, 59.5 }, false },
        { 1, { 99.5, 0.5 }, true },
        { 1, { 0.5, 0.5 }, false },
        { 1, { 99.5, 59.5 }, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LQChatBaseCell::chatBackgroundPath(rect, 18, c.side).contains(c.corner), c.inside)
            << c.side << " " << c.corner.x() << "," << c.corner.y();
}

TEST(LQChatLiveStreamCellWidth, FollowsTheScreenUpTo280)
{
    // A screen narrower than 375 scales the bubble down: 320 * 280 / 375 is 238.9, expected as
    // 239. At 414 the same sum would give 309, so the limit of 280 applies.
    struct Case {
        qreal screen;
        qreal width;
    } cases[] = { { 375, 280 }, { 320, 239 }, { 414, 280 } };
    for (const auto &c : cases)
        EXPECT_EQ(LQChatLiveStreamCell::bubbleWidth(c.screen), c.width) << c.screen;
}

} // namespace
