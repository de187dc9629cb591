// The group message list, its text cell, the bubble's shape and the nickname strip.
#include "GroupChatTestSupport.h"

#include "EditMenu.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQGroupChatCellHeadView.h"
#include "LQGroupChatInputView.h"
#include "LQGroupChatTableView.h"
#include "LQGroupChatTextCell.h"
#include "LQGroupChatViewController.h"
#include "LQGroupLiveUserView.h"
#include "Label.h"
#include "NavigationController.h"
#include "Pasteboard.h"
#include "ShapeLayer.h"

using namespace groupchattest;

namespace
{

// Checks the group chat's message cells from the bubble's geometry up to the finished screen. The
// geometry tests use bare base cells with sizes set by hand; the later ones feed message models to
// the text cell, the list and the view controller. Emotion names and level badges are looked up in
// the tables the base fixture puts into the shared store, so the expected keys follow from that
// data.
class GroupChatCellsTest : public GroupChatTest
{
protected:
    // A base cell as a row of the list lays it out.
    static void layOut(ui::TableViewCell &cell)
    {
        cell.setFrame({ 0, 0, 375, 100 });
        cell.layoutIfNeeded();
    }
    // Flattens rich text into plain strings for comparing: an emotion becomes its key in angle
    // brackets, other pieces keep their text.
    static QStringList shown(const LQGroupChatTextCell::RichText &text)
    {
        QStringList parts;
        for (const auto &piece : text)
            parts << (piece.isEmotion() ? "<" + piece.emotionKey + ">" : piece.text);
        return parts;
    }
    // Wraps the content in a single plain piece and lets the recognizer rewrite it in place, since
    // it returns its result through the optional it is given.
    static LQGroupChatTextCell::RichText recognized(const QString &content)
    {
        std::optional<LQGroupChatTextCell::RichText> text
            = LQGroupChatTextCell::RichText { { content, {} } };
        LQGroupChatTextCell::recognizeEmotionStringFor(text);
        return text.value_or(LQGroupChatTextCell::RichText {});
    }
};

TEST_F(GroupChatCellsTest, BubblePlacesByHeadViewAndSide)
{
    // The strip is 15 high and starts at 5, so a bubble under it starts at 20 instead of 5. On the
    // right a 5 point margin is kept: 375 - 5 - 200 = 170.
    struct Case {
        const char *name;
        bool headView;
        int side;
        qreal bubbleWidth;
        QPointF origin;
    };
    const Case cases[] = {
        { "left without strip", false, LQGroupChatBaseCell::Left, 100, { 5, 5 } },
        { "left under the strip", true, LQGroupChatBaseCell::Left, 100, { 5, 20 } },
        { "right of width 200", false, LQGroupChatBaseCell::Right, 200, { 170, 5 } },
        { "right under the strip", true, LQGroupChatBaseCell::Right, 200, { 170, 20 } },
        // No side leaves the bubble where the strip put it.
        { "no side under the strip", true, LQGroupChatBaseCell::NoSide, 80, { 5, 20 } },
        { "no side", false, LQGroupChatBaseCell::NoSide, 80, { 5, 5 } },
    };
    for (const Case &c : cases) {
        // A new cell for each case, so no strip, side or size carries over from the one before.
        LQGroupChatBaseCell cell;
        cell.setShouldShowHeadView(c.headView);
        cell.side = c.side;
        cell.setupBGViewWithSize({ c.bubbleWidth, 30 });
        layOut(cell);
        EXPECT_EQ(cell.bgView().frame().topLeft(), c.origin) << c.name;
        EXPECT_EQ(cell.bgView().frame().size(), QSizeF(c.bubbleWidth, 30)) << c.name;
        if (c.headView)
            EXPECT_EQ(cell.headView()->frame(), QRectF(5, 5, 365, 15)) << c.name;
    }
}

TEST_F(GroupChatCellsTest, MaskOutlineSquaresTheCornerOfItsSide)
{
    const QRectF rect(0, 0, 120, 40);
    // Each probe lies one point inside its corner. With a radius of 18 the corner's arc is centred
    // at (18, 18), and (1, 1) is about 24 away from it, so a rounded corner leaves the probe
    // outside while a square one contains it.
    const QPointF topLeft(1, 1), topRight(119, 1), bottomLeft(1, 39), bottomRight(119, 39);
    struct Case {
        int side;
        bool topLeftIn, topRightIn;
    };
    const Case cases[] = {
        { LQGroupChatBaseCell::NoSide, false, false },
        { LQGroupChatBaseCell::Left, true, false },
        { LQGroupChatBaseCell::Right, false, true },
    };
    for (const Case &c : cases) {
        const auto layer = LQGroupChatBaseCell::drawMaskLayerWithRect(rect, c.side, 18);
        ASSERT_TRUE(layer) << c.side;
        const QPainterPath path = layer->path();
        EXPECT_EQ(path.contains(topLeft), c.topLeftIn) << c.side;
        EXPECT_EQ(path.contains(topRight), c.topRightIn) << c.side;
        EXPECT_FALSE(path.contains(bottomLeft)) << c.side;
        EXPECT_FALSE(path.contains(bottomRight)) << c.side;
        EXPECT_TRUE(path.contains(rect.center())) << c.side;
    }
    // The two bad inputs differ: a negative radius gives no layer at all, while side 3 gives a
    // layer whose path is empty. A caller has to allow for the null.
    EXPECT_EQ(LQGroupChatBaseCell::drawMaskLayerWithRect(rect, 1, -1), nullptr);
    const auto none = LQGroupChatBaseCell::drawMaskLayerWithRect(rect, 3, 18);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->path().isEmpty());
}

TEST_F(GroupChatCellsTest, HeadViewIsBuiltOncePerSwitchOn)
{
    LQGroupChatBaseCell cell;
    EXPECT_EQ(cell.headView(), nullptr);
    cell.setShouldShowHeadView(true);
    LQGroupChatCellHeadView *first = cell.headView();
    ASSERT_TRUE(first);
    cell.setShouldShowHeadView(true);
    EXPECT_EQ(cell.headView(), first) << "the same value builds no second strip";
    // Switching off detaches the strip and switching on again builds a new one, so a pointer taken
    // before the switch no longer leads to the strip on show.
    cell.setShouldShowHeadView(false);
    EXPECT_EQ(first->superview(), nullptr);
    cell.setShouldShowHeadView(true);
    EXPECT_NE(cell.headView(), first);
    EXPECT_EQ(cell.headView()->superview(), &cell.contentView());
}

TEST_F(GroupChatCellsTest, HeadViewShowsNicknameAndAKnownLevelsBadge)
{
    struct Case {
        QString nickname, level, badge;
    };
    // The table holds only levels 12 and 20, so "0", "7" and an empty level get no badge. The last
    // case shows that a known level gets none either when the nickname is empty.
    const Case cases[] = {
        { QStringLiteral("小鱼"), "20", "level/20.png" },
        { QStringLiteral("小鱼"), "0", "" },
        { QStringLiteral("小鱼"), "7", "" }, // not in the level table
        { QStringLiteral("小鱼"), "", "" },
        { "", "20", "" },
    };
    // One strip serves all the cases, so the second, without a badge, also proves that the picture
    // of the first is cleared.
    LQGroupChatCellHeadView head({ 0, 0, 365, 15 });
    for (const Case &c : cases) {
        head.setupHeadViewWithNickname(c.nickname, c.level);
        head.layoutIfNeeded();
        EXPECT_EQ(head.nicknameLabel().text(), c.nickname) << qPrintable(c.level);
        EXPECT_EQ(head.levelIconKey(), c.badge) << qPrintable(c.nickname + c.level);
        EXPECT_EQ(head.levelImageView().image().isNull(), c.badge.isEmpty()) << qPrintable(c.level);
    }
    head.setupHeadViewWithNickname(QStringLiteral("小鱼"), "12");
    head.layoutIfNeeded();
    const qreal labelWidth = head.nicknameLabel().width();
    EXPECT_GT(labelWidth, 0);
    EXPECT_EQ(head.nicknameLabel().x(), 0);
    // The badge follows the label at a gap of 3. On the right the order is mirrored from the edge
    // at 365: for a label 30 wide, the label starts at 335 and the 15 wide badge at 335 - 3 - 15 =
    // 317.
    EXPECT_EQ(head.levelImageView().x(), labelWidth + 3);
    head.shouldShowOnRight = true;
    // The right-hand flag is used up by the layout pass that reads it, so it must be set again
    // before any later pass that should keep the strip on the right.
    head.setNeedsLayout();
    head.layoutIfNeeded();
    EXPECT_EQ(head.nicknameLabel().x(), 365 - labelWidth);
    EXPECT_EQ(head.levelImageView().x(), 365 - labelWidth - 3 - 15);
    EXPECT_FALSE(head.shouldShowOnRight) << "one pass only";
}

TEST_F(GroupChatCellsTest, EmotionTokensAreReplacedFromTheLastToTheFirst)
{
    // Offsets count characters: the known tokens start at 0, 5 and 20 and are 4 long each,
    // brackets included. Matches come last first, so replacing one by a single picture leaves the
    // offsets of those still to be replaced valid.
    const QString text = QStringLiteral("[微笑]早[大笑][abc][不存在]好[生气]");
    const auto matches = LQGroupChatTextCell::emotionMatchesOf(text);
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0], (LQGroupChatTextCell::EmotionMatch { 20, 4, "emotion/3.png" }));
    EXPECT_EQ(matches[1], (LQGroupChatTextCell::EmotionMatch { 5, 4, "emotion/2.png" }));
    EXPECT_EQ(matches[2], (LQGroupChatTextCell::EmotionMatch { 0, 4, "emotion/1.png" }));
    // Bracketed words that name no emotion stay ordinary text and remain in one piece with the
    // character after them.
    EXPECT_EQ(shown(recognized(text)),
        (QStringList { "<emotion/1.png>", QStringLiteral("早"), "<emotion/2.png>",
            QStringLiteral("[abc][不存在]好"), "<emotion/3.png>" }));
    EXPECT_EQ(shown(recognized(QStringLiteral("[微笑]hello"))),
        (QStringList { "<emotion/1.png>", "hello" }));
    std::optional<LQGroupChatTextCell::RichText> none;
    // An empty optional must stay empty rather than turn into an empty text.
    LQGroupChatTextCell::recognizeEmotionStringFor(none);
    EXPECT_FALSE(none);
}

TEST_F(GroupChatCellsTest, TextCellShowsItsMessageAndCopiesTheRawText)
{
    // Held by a shared_ptr because shared_from_this() is called on it below, which throws for an
    // object no shared_ptr owns.
    auto owned = std::make_shared<LQGroupChatTextCell>();
    LQGroupChatTextCell &cell = *owned;
    const QString content = QStringLiteral("[微笑]周末一起[大笑][生气]");
    cell.setupCellWithModel(groupMessage(QStringLiteral("小鱼"), "20", content));
    layOut(cell);
    EXPECT_EQ(cell.messageLabel().inlineViews().size(), 3u);
    EXPECT_EQ(cell.messageLabel().inlineViews().front()->frame().size(), QSizeF(20, 20));
    EXPECT_EQ(cell.headView()->nicknameLabel().text(), QStringLiteral("小鱼"));
    EXPECT_EQ(cell.side, LQGroupChatBaseCell::Left);
    EXPECT_EQ(cell.bgView().frame().topLeft(), QPointF(5, 20));
    // The bubble is sized from the laid-out label, with 20 added across and 15 down, so it follows
    // the text's own measure.
    EXPECT_EQ(cell.bgView().width(), cell.messageLabel().width() + 20);
    EXPECT_EQ(cell.bgView().height(), cell.messageLabel().height() + 15);
    // Cut to its speech shape: the top-left corner square, the others round.
    const QImage drawn = ui::snapshot(cell, 1);
    // The snapshot is taken at scale 1, so points in the cell serve directly as pixel positions.
    // bottomLeft() lies on the edge just past the last row, hence the step of 2 back up into the
    // bubble's bounds.
    const QPointF corner = cell.bgView().frame().topLeft();
    const QPointF far = cell.bgView().frame().bottomLeft();
    EXPECT_EQ(drawn.pixelColor(int(corner.x()) + 1, int(corner.y()) + 1),
        LQColor::colorWithHex(QStringLiteral("#212223")));
    EXPECT_NE(drawn.pixelColor(int(far.x()) + 1, int(far.y()) - 2),
        LQColor::colorWithHex(QStringLiteral("#212223")));
    window->addSubview(cell.shared_from_this());
    cell.actionLongPressMessageLabel();
    ASSERT_TRUE(ui::EditMenu::shared().isVisible());
    ASSERT_EQ(ui::EditMenu::shared().items().size(), 1u) << "copy only";
    EXPECT_EQ(ui::EditMenu::shared().items().front().title, ui::EditMenu::copyTitle());
    ui::EditMenu::shared().items().front().action();
    ui::EditMenu::shared().hide();
    // The copy comes from the model's content, with the tokens still spelled out, not from the
    // label, where they have become pictures.
    EXPECT_EQ(ui::Pasteboard::general().string(), content);
    cell.removeFromSuperview();

    // Neither nothing nor another kind of record changes what it shows.
    cell.setupCellWithModel(nullptr);
    // A record of another type is ignored just like a null one: the cell keeps its model and its
    // three pictures.
    cell.setupCellWithModel(std::make_shared<LQExpressionDataModel>());
    EXPECT_EQ(cell.model()->content, content);
    EXPECT_EQ(cell.messageLabel().inlineViews().size(), 3u);

    // An empty message is still a valid model, unlike the two above, so here the old text has to
    // go.
    cell.setupCellWithModel(groupMessage(QStringLiteral("阿花"), "12", ""));
    EXPECT_TRUE(cell.messageLabel().content().isEmpty()) << "an empty message shows no text";
}

TEST_F(GroupChatCellsTest, ListShowsEachRowsOwnMessageAndStaysEmptyWithoutAny)
{
    LQGroupChatTableView list({ 0, 0, 375, 400 });
    list.reloadData();
    EXPECT_EQ(list.numberOfRowsInSection(0), 0);
    list.dataSourceHelper().addModel(groupMessage(QStringLiteral("小鱼"), "20", "first"));
    // A null model is not stored. Three additions give two rows, "second" sits at index 1, and
    // index 2 is already past the end, where modelAtIndex() answers null.
    list.dataSourceHelper().addModel(nullptr);
    list.dataSourceHelper().addModel(groupMessage(QStringLiteral("阿花"), "12", "second"));
    list.reloadData();
    list.layoutIfNeeded();
    ASSERT_EQ(list.numberOfRowsInSection(0), 2);
    for (int row = 0; row < 2; ++row) {
        auto cell = std::dynamic_pointer_cast<LQGroupChatTextCell>(
            list.cellForRowAtIndexPath(ui::IndexPath { 0, row }));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->messageLabel().content().string(), row == 0 ? "first" : "second");
        EXPECT_EQ(cell->headView()->nicknameLabel().text(),
            row == 0 ? QStringLiteral("小鱼") : QStringLiteral("阿花"));
    }
    EXPECT_EQ(list.dataSourceHelper().modelAtIndex(2), nullptr);
}

TEST_F(GroupChatCellsTest, ScreenLaysOutListInputAndLiveBadge)
{
    auto screen = std::make_shared<LQGroupChatViewController>();
    auto nav = std::make_shared<ui::NavigationController>(screen);
    root->presentViewController(nav, false);
    settle();
    EXPECT_EQ(screen->title(), QStringLiteral("群聊"));
    // The list ends at 503, where the input begins. The live badge ends flush with the right edge,
    // 295 + 80 = 375, and is the last subview, so it lies above the list it overlaps.
    EXPECT_EQ(screen->chatTableView()->frame(), QRectF(0, 0, 375, 503));
    EXPECT_EQ(screen->chatInputView()->frame(), QRectF(0, 503, 375, 100));
    EXPECT_EQ(screen->liveUserView()->frame(), QRectF(295, 20, 80, 70));
    EXPECT_EQ(screen->view()->subviews().back().get(), screen->liveUserView());
    EXPECT_EQ(screen->chatTableView()->numberOfRowsInSection(0), 0);
    int touches = 0;
    screen->liveUserView()->clickHandler = [&] { ++touches; };
    tapView(screen->liveUserView()->faceImageView());
    EXPECT_EQ(touches, 1);
    tapView(*screen->groupSettingBtn());
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "群设置 opens nothing";

    const QString contents[] = {
        QStringLiteral("大家晚上好[微笑]"),
        QStringLiteral("今晚八点一起看直播[大笑][大笑]"),
        QStringLiteral("[生气]又迟到了"),
        QStringLiteral("马上到～"),
    };
    const QString names[] = { QStringLiteral("小鱼"), QStringLiteral("阿花"),
        QStringLiteral("大熊"), QStringLiteral("小鱼") };
    // Level "0" is not in the table, so the third row draws a nickname without a badge beside the
    // others that have one.
    const QString levels[] = { "20", "12", "0", "20" };
    for (int i = 0; i < 4; ++i)
        screen->chatTableView()->dataSourceHelper().addModel(
            groupMessage(names[i], levels[i], contents[i]));
    // The list was laid out with no rows, so it must be reloaded before the added messages can
    // appear.
    screen->chatTableView()->reloadData();
    settle();
    snap(*window, "group-chat");
}

} // namespace
