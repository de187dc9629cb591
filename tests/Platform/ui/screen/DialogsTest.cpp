/*
 * Shows alerts, action sheets and progress overlays in the fixture's window and answers them with
 * real taps and key presses. Click handlers store the reported button index in a local variable,
 * where -1 means no answer yet. The tests then check that index, whether the dialog has gone, and
 * whether touches reach the views beneath. Progress overlays belong to the view they were added
 * to, so they are counted and hidden per view.
 */
#include "ScreensTestSupport.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "ProgressHUD.h"
#include "Snapshot.h"
#include "TapGestureRecognizer.h"

#include <QKeyEvent>

using namespace uitest;

namespace
{

class DialogsTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Alerts and sheets are shown without naming a window, so the fixture's window is made key
        // and visible before a test begins.
        window->makeKeyAndVisible();
    }
    template <class Dialog> void tapButton(Dialog &dialog, int index)
    {
        // buttonRect() is in the dialog's own coordinates and tap() expects the window's, hence
        // the conversion with nullptr as target. The dialog must be showing and the index valid.
        window->tap(dialog.convertRectTo(dialog.buttonRect(index), nullptr).center());
    }
};

TEST_F(DialogsTest, AlertCountsButtonsAsThePlatformDoes)
{
    struct Case {
        QString cancel;
        QStringList others;
        QString tapped;
        int index;
    };
    // A cancel button takes index 0 and the others follow from 1, so the second of two others is
    // 2. Without a cancel title the others start at 0 themselves.
    const std::vector<Case> cases = {
        { "取消", { "确定" }, "确定", 1 },
        { "取消", { "确定" }, "取消", 0 },
        { "", { "一", "二", "三" }, "一", 0 },
        { "知道了", { "设置", "更多" }, "知道了", 0 },
        { "知道了", { "设置", "更多" }, "更多", 2 },
    };
    for (const Case &c : cases) {
        auto alert = std::make_shared<ui::AlertView>("标题", "内容", c.cancel, c.others);
        int got = -1;
        alert->setClickHandler([&](ui::AlertView &, int index) { got = index; });
        ASSERT_TRUE(alert->show());
        // Finds the button by its title, so the tap does not presuppose the numbering that the
        // handler's index is checked for.
        int button = -1;
        for (int i = 0; i < alert->numberOfButtons(); ++i) {
            if (alert->buttonTitleAtIndex(i) == c.tapped)
                button = i;
        }
        tapButton(*alert, button);
        EXPECT_EQ(got, c.index) << c.tapped.toStdString() << " of "
                                << c.others.join(",").toStdString();
        EXPECT_FALSE(alert->isVisible());
    }
}

TEST_F(DialogsTest, EscapeAnswersAsTheCancelButtonAndOnlyWhenThereIsOne)
{
    auto escape = [this] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The result tells whether the key was used; the test needs it to be false once no alert
        // is left.
        return window->sendKeyPress(&key);
    };
    auto alert = std::make_shared<ui::AlertView>("标题", "内容", "取消", QStringList { "确定" });
    int got = -1;
    alert->setClickHandler([&](ui::AlertView &, int index) { got = index; });
    ASSERT_TRUE(alert->show());
    EXPECT_TRUE(escape());
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(escape()) << "gone with the alert";

    auto noCancel = std::make_shared<ui::AlertView>("标题", "内容", "", QStringList { "好的" });
    ASSERT_TRUE(noCancel->show());
    // What counts here is that the alert stays: with no cancel button, Escape has no answer to
    // give.
    escape();
    EXPECT_TRUE(noCancel->isVisible());
    noCancel->dismissWithClickedButtonIndex(0);
}

TEST_F(DialogsTest, AlertBlocksTouchesBeneathAndATapBesideTheButtonsDoesNothing)
{
    int beneath = 0;
    // Covers the whole window and counts taps, so a touch that slipped past the alert would be
    // noticed wherever it landed.
    auto below = add(window->bounds());
    below->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([&](auto &) { ++beneath; }));
    auto alert = std::make_shared<ui::AlertView>("标题", "内容", "取消");
    int got = -1;
    alert->setClickHandler([&](ui::AlertView &, int index) { got = index; });
    alert->show();
    window->tap(QPointF(10, 10));
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(got, -1);
    EXPECT_TRUE(alert->isVisible());
}

// Under the title and the message lies the alert's own box: the screen
// behind (here all red) shows nowhere between the box's top and its buttons,
// where the box and its black text leave only greys.
TEST_F(DialogsTest, TheAlertsBoxHidesTheScreenBehindItsTexts)
{
    add(window->bounds())->setBackgroundColor(Qt::red);
    const std::pair<QString, QString> texts[] = {
        { "标题", "内容较长的一段说明文字，足以折成两行或更多行来显示" },
        { "", "是否退出?" },
    };
    for (const auto &[title, message] : texts) {
        auto alert
            = std::make_shared<ui::AlertView>(title, message, "取消", QStringList { "确定" });
        ASSERT_TRUE(alert->show());
        const qreal scale = 2;
        const QImage shot = ui::snapshot(*window, scale);
        const QRectF box = alert->boxRect();
        // Leaves out a corner radius at each side, where the rounded corners let the red through,
        // and one point at the top and above the buttons, where edges may blend.
        const QRectF texts(box.left() + ui::AlertView::kCornerRadius, box.top() + 1,
            box.width() - 2 * ui::AlertView::kCornerRadius,
            alert->buttonRect(0).top() - box.top() - 2);
        int tinted = 0;
        for (int y = int(texts.top() * scale); y < int(texts.bottom() * scale); ++y)
            for (int x = int(texts.left() * scale); x < int(texts.right() * scale); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Black text on a grey box has equal red and blue, even where its edges are
                // smoothed. Red showing through lifts red above blue; a difference of up to 2 is
                // let pass.
                tinted += c.red() - c.blue() > 2 ? 1 : 0;
            }
        EXPECT_EQ(tinted, 0) << message.toStdString();
        // Removes this alert so the next picture does not contain two.
        alert->dismissWithClickedButtonIndex(0);
    }
}

TEST_F(DialogsTest, ActionSheetIndexesFollowTheOrderOfAdding)
{
    auto sheet = std::make_shared<ui::ActionSheet>("标题");
    // addButtonWithTitle() returns the new button's index, which is handed straight on to mark it
    // as the destructive one, and below as the cancel one.
    sheet->setDestructiveButtonIndex(sheet->addButtonWithTitle("删除"));
    sheet->addButtonWithTitle("拍照");
    sheet->addButtonWithTitle("相册");
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    std::vector<int> got;
    sheet->setClickHandler([&](ui::ActionSheet &, int index) { got.push_back(index); });
    // The same sheet is shown four times, once per button, so it must be usable again after a tap
    // has closed it.
    for (int i = 0; i < 4; ++i) {
        sheet->show();
        tapButton(*sheet, i);
    }
    EXPECT_EQ(got, (std::vector<int> { 0, 1, 2, 3 }));
    // The cancel button stands apart at the bottom; the others from the top in order.
    EXPECT_LT(sheet->buttonRect(0).top(), sheet->buttonRect(1).top());
    EXPECT_EQ(sheet->buttonRect(3).bottom(), window->bounds().bottom() - ui::ActionSheet::kMargin);
    EXPECT_EQ(sheet->buttonRect(3).top() - sheet->buttonRect(2).bottom(), ui::ActionSheet::kMargin);

    sheet->show();
    window->tap(QPointF(100, 50)); // the dimmed background
    // A tap beside the sheet answers as the cancel button, index 3 here, and closes it.
    EXPECT_EQ(got.back(), 3);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(DialogsTest, ProgressOverlayBlocksTapsStacksAndHidesAll)
{
    auto page = add(window->bounds());
    int beneath = 0;
    auto button = add(QRectF(100, 100, 100, 100), page.get());
    button->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([&](auto &) { ++beneath; }));

    auto first = ui::ProgressHUD::showHUDAddedTo(page.get(), true);
    first->setLabelText("加载中");
    // A second overlay on the same view joins the first instead of replacing it, so two are
    // counted.
    ui::ProgressHUD::showHUDAddedTo(page.get(), false);
    window->tap(QPointF(150, 150));
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(ui::ProgressHUD::allHUDsForView(page.get()).size(), 2u);

    auto onWindow = ui::ProgressHUD::showHUDAddedTo(window.get(), false);
    // Returns how many it hid: the page's two, without the window's one. They leave the view's
    // list at once, although the animated fade keeps the first in the view tree until its time is
    // over.
    EXPECT_EQ(ui::ProgressHUD::hideAllHUDsForView(page.get(), true), 2);
    EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(page.get()).empty());
    advance(ui::ProgressHUD::kFadeDurationMs + kLastFrameMs);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(onWindow->superview(), window.get()) << "another view's overlay stays";
    onWindow->hide(false);
    // The same tap that was blocked before now reaches the button, as no overlay remains.
    window->tap(QPointF(150, 150));
    EXPECT_EQ(beneath, 1);
}

TEST_F(DialogsTest, ProgressBoxGrowsForItsLabel)
{
    auto hud = ui::ProgressHUD::showHUDAddedTo(window.get(), false);
    const QRectF bare = hud->boxRect();
    hud->setLabelText("正在上传图片，请稍候");
    EXPECT_GT(hud->boxRect().width(), bare.width());
    EXPECT_GT(hud->boxRect().height(), bare.height());
    // The box grows about its centre, so a longer label must not push it to one side.
    EXPECT_EQ(hud->boxRect().center(), window->bounds().center());
}

} // namespace
