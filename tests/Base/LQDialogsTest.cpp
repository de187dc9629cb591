/*
 * Checks the toast, the alert and the action sheet by showing them in the test window and tapping
 * their buttons where they are drawn. Toasts go through one shared dialog and are timed on the
 * hand-driven clock. Alerts and sheets come back as objects, and their callbacks write into local
 * lists, so the tests can compare the order and the indexes of the answers. Several can be open
 * together, and each has to answer its own caller.
 */
#include "BaseScreenTestSupport.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "LQActionSheetView.h"
#include "LQAlertView.h"
#include "LQDialogView.h"
#include "Snapshot.h"

using basetest::ScreenTest;

namespace
{

class LQDialogsTest : public ScreenTest
{
protected:
    // The toast belongs to a shared dialog that outlives the test, so it is dismissed while the
    // window is still there. The base class releases the window afterwards.
    void TearDown() override
    {
        LQDialogView::dismissDialog();
        ScreenTest::TearDown();
    }
    // The box may not exist yet, or may exist without being on screen, so both the pointer and its
    // place in this test's window are checked.
    bool toastShown() const
    {
        auto *box = LQDialogView::shareDialog()->mDialogView();
        return box && box->superview() == window.get();
    }
    // A template, so that alerts and sheets can share it: all it needs is a view with buttonRect,
    // whose result is in the dialog's own coordinates.
    template <class Dialog> void tapButton(Dialog &dialog, int index)
    {
        tapView(dialog, dialog.buttonRect(index));
    }
};

TEST_F(LQDialogsTest, ToastGeometryKeepsClearOfTheKeyboard)
{
    struct Case {
        QSizeF screen;
        const char *why;
    };
    for (const Case &c : { Case { { 375, 667 }, "short screen: 350 points above the bottom" },
             Case { { 375, 1200 }, "tall screen: centred at 0.55 of the height" } }) {
        const QRectF box = LQDialogView::boxFrame("密码错误", c.screen);
        const qreal wanted = c.screen.height() * 0.55;
        // On the 667 screen the wanted centre is 366.85, which leaves about 300 points below it,
        // less than 350, so the bottom edge moves up to 317. On the 1200 screen the centre is 660
        // with 540 points below it, so a box of ordinary height stays centred there.
        if (c.screen.height() - (wanted + box.height() / 2) < 350)
            EXPECT_EQ(box.bottom(), c.screen.height() - 350) << c.why;
        else
            EXPECT_EQ(box.center().y(), wanted) << c.why;
        EXPECT_EQ(box.center().x(), c.screen.width() / 2) << c.why;
    }
    // Two lines: as tall as two lines of the font plus the margins.
    const QRectF one = LQDialogView::boxFrame("一行", { 375, 667 });
    const QRectF two = LQDialogView::boxFrame("一行\n两行", { 375, 667 });
    // The margins are counted once however many lines there are, so two lines come to less than
    // double the height; 1.5 leaves room for that.
    EXPECT_GT(two.height(), one.height() * 1.5);
    // The width follows from the text and the screen's width, so a taller screen must not change
    // it.
    EXPECT_EQ(one.width(), LQDialogView::boxFrame("一行", { 375, 1200 }).width());

    LQDialogView::showDialog("密码错误");
    basetest::keepSnapshot(ui::snapshot(*window, 2), "toast.png");
    auto *shown = LQDialogView::shareDialog()->mDialogView();
    EXPECT_EQ(shown->frame(), LQDialogView::boxFrame("密码错误", { 375, 667 }));
    EXPECT_EQ(shown->cornerRadius(), 10);
    EXPECT_TRUE(shown->clipsToBounds());
    EXPECT_EQ(shown->backgroundColor(), QColor("#2C2C2C"));
}

TEST_F(LQDialogsTest, ToastLivesOneAndAHalfSeconds)
{
    LQDialogView::showDialog("已保存");
    // Checks both sides of the limit: still there one millisecond before the end, gone exactly at
    // it.
    advance(LQDialogView::kDisplayMs - 1);
    EXPECT_TRUE(toastShown());
    advance(1);
    EXPECT_FALSE(toastShown());
}

TEST_F(LQDialogsTest, EachToastKeepsItsFullTime)
{
    LQDialogView::showDialog("第一条");
    advance(1000);
    LQDialogView::showDialog("第二条");
    // The second toast comes up at 1000 ms and is due to go at 2500. At 1500 the first one's timer
    // runs out and must not take it away; at 2499 it still shows.
    advance(500); // the first one's time is up: the second stays
    EXPECT_TRUE(toastShown());
    advance(999);
    EXPECT_TRUE(toastShown());
    advance(1);
    EXPECT_FALSE(toastShown());
}

TEST_F(LQDialogsTest, ToastWithoutAutoDismissStaysUntilDismissed)
{
    LQDialogView::showDialog("上传中", false);
    // Ten seconds is far past the usual display time, so a timer started in spite of the flag
    // would show up here.
    advance(10'000);
    EXPECT_TRUE(toastShown());
    LQDialogView::dismissDialog();
    EXPECT_FALSE(toastShown());
}

TEST_F(LQDialogsTest, AlertIndexesAndOtherTitlesOnlyFromALists)
{
    std::vector<int> got;
    auto alert = LQAlertView::showAlertWithTitle(
        {}, "确定退出?", "取消", QVariantList { "确定" }, [&](int index) { got.push_back(index); });
    // A null title is turned into an empty one.
    EXPECT_EQ(alert->title(), "");
    tapButton(*alert, 1);
    alert = LQAlertView::showAlertWithTitle(
        "提示", "内容", "取消", QVariantList { "确定" }, [&](int index) { got.push_back(index); });
    tapButton(*alert, 0);
    // Index 0 is the cancel button and the other titles count from 1, whichever is tapped first.
    EXPECT_EQ(got, (std::vector<int> { 1, 0 }));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");

    // No value, a plain string and an empty list all add no button, so only the cancel button is
    // left. Each alert is dismissed before the next one is shown, and the empty callback has to be
    // tolerated.
    for (const QVariant &notAList : { QVariant(), QVariant("确定"), QVariant(QVariantList {}) }) {
        auto bare = LQAlertView::showAlertWithTitle("提示", "内容", "知道了", notAList, {});
        EXPECT_EQ(bare->numberOfButtons(), 1);
        bare->dismissWithClickedButtonIndex(0);
    }
}

TEST_F(LQDialogsTest, EachAlertAnswersItsOwnCallback)
{
    QStringList answers;
    auto first = LQAlertView::showAlertWithTitle("一", "", "取消", QVariantList { "好" },
        [&](int i) { answers << "first:" + QString::number(i); });
    auto second = LQAlertView::showAlertWithTitle("二", "", "取消", QVariantList { "好" },
        [&](int i) { answers << "second:" + QString::number(i); });
    basetest::keepSnapshot(ui::snapshot(*window, 2), "alert.png");
    // The second alert lies over the first, so it is answered first. The answers must carry the
    // name of the alert that was tapped, not of the one shown last.
    tapButton(*second, 0);
    tapButton(*first, 1);
    EXPECT_EQ(answers, QStringList({ "second:0", "first:1" }));
}

TEST_F(LQDialogsTest, ActionSheetOrderIndexesAndTitles)
{
    struct Case {
        QString enter;
        QVariant others;
        QString cancel;
        QStringList buttons;
    };
    // Empty and null titles are left out and the indexes close up: from "", 举报 and a null value
    // just 举报 remains, at index 0, with cancel at 1.
    const std::vector<Case> cases = {
        { "删除", QVariantList { "拍照", "相册" }, "取消", { "删除", "拍照", "相册", "取消" } },
        { "", QVariant(), "取消", { "取消" } },
        { "", QVariantList { "", "举报", QVariant() }, "取消", { "举报", "取消" } },
    };
    for (const Case &c : cases) {
        QStringList got;
        auto sheet = LQActionSheetView::showAcionSheetWithTitle({}, c.cancel, c.enter, c.others,
            [&](int i, const QString &title) { got << QString::number(i) + title; });
        ASSERT_NE(sheet, nullptr);
        basetest::keepSnapshot(
            ui::snapshot(*window, 2), QString("sheet%1.png").arg(c.buttons.size()));
        QStringList wanted;
        for (int i = 0; i < c.buttons.size(); ++i) {
            // The sheet is shown again before each tap, so one sheet can be tried button by button
            // and its callback must keep working.
            sheet->show();
            tapButton(*sheet, i);
            wanted << QString::number(i) + c.buttons[i];
        }
        EXPECT_EQ(got, wanted);
        // The destructive button comes first when it has a title, otherwise its index is -1.
        // Cancel is last: four buttons put it at 3, a single one at 0.
        EXPECT_EQ(sheet->destructiveButtonIndex(), c.enter.isEmpty() ? -1 : 0);
        EXPECT_EQ(sheet->cancelButtonIndex(), c.buttons.size() - 1);
        EXPECT_EQ(LQActionSheetView::shareView()->actionSheet(), sheet);
    }
}

TEST_F(LQDialogsTest, ActionSheetWithNothingToShowIsRefused)
{
    // With no title left for any button the call returns null, logs a line and adds nothing to the
    // window.
    EXPECT_EQ(LQActionSheetView::showAcionSheetWithTitle("", "", "", QVariantList {}, {}), nullptr);
    EXPECT_TRUE(logLines.join("\n").contains("--->显示菜单栏错误, 参数为空"));
    EXPECT_EQ(window->subviews().size(), 0u);
}

TEST_F(LQDialogsTest, EachActionSheetAnswersItsOwnCallback)
{
    QStringList answers;
    auto first = LQActionSheetView::showAcionSheetWithCancelTitle("取消", QVariantList { "举报" },
        [&](int i, const QString &t) { answers << "first:" + t + QString::number(i); });
    auto second = LQActionSheetView::showAcionSheetWithCancelTitle("取消", QVariantList { "拉黑" },
        [&](int i, const QString &t) { answers << "second:" + t + QString::number(i); });
    // Both sheets are open and both buttons have index 0, so the titles 拉黑 and 举报 and the prefixes
    // show which callback was reached.
    tapButton(*second, 0);
    tapButton(*first, 0);
    EXPECT_EQ(answers, QStringList({ "second:拉黑0", "first:举报0" }));
}

} // namespace
