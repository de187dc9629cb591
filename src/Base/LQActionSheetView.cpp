/*
 * Builds an action sheet from optional titles and reports the pressed button to a callback. The
 * static functions all go through show on one shared instance, passing an empty string for a title
 * they do not take. That instance remembers only the latest sheet, and weakly, while the callback
 * is kept in the sheet's own click handler.
 */
#include "LQActionSheetView.h"

#include "ActionSheet.h"
#include "Check.h"
#include "Log.h"

LQActionSheetView *LQActionSheetView::shareView()
{
    static LQActionSheetView instance;
    return &instance;
}

std::shared_ptr<ui::ActionSheet> LQActionSheetView::showAcionSheetWithTitle(const QString &title,
    const QString &cancelTitle, const QString &enterTitle, const QVariant &otherTitles,
    ClickBlock clickBlock)
{
    return shareView()->show(title, cancelTitle, enterTitle, otherTitles, std::move(clickBlock));
}

std::shared_ptr<ui::ActionSheet> LQActionSheetView::showAcionSheetWithCancelTitle(
    const QString &cancelTitle, const QVariant &otherTitles, ClickBlock clickBlock)
{
    return shareView()->show({}, cancelTitle, {}, otherTitles, std::move(clickBlock));
}

std::shared_ptr<ui::ActionSheet> LQActionSheetView::showAcionSheetWithCancelTitle(
    const QString &cancelTitle, const QString &enterTitle, const QVariant &otherTitles,
    ClickBlock clickBlock)
{
    return shareView()->show({}, cancelTitle, enterTitle, otherTitles, std::move(clickBlock));
}

std::shared_ptr<ui::ActionSheet> LQActionSheetView::show(const QString &title,
    const QString &cancelTitle, const QString &enterTitle, const QVariant &otherTitles,
    ClickBlock clickBlock)
{
    const bool noOthers = Check::isNullWithArray(otherTitles);
    // With no title and no buttons there is nothing to show: callers get null and must test for it
    // before using the sheet.
    if (title.isEmpty() && cancelTitle.isEmpty() && enterTitle.isEmpty() && noOthers) {
        LQLog(QStringLiteral("--->显示菜单栏错误, 参数为空"));
        return nullptr;
    }
    auto sheet = std::make_shared<ui::ActionSheet>(title);
    // Buttons are numbered in the order they are added, so the order here fixes the indexes the
    // callback sees. Enter "Delete", others "A", "", "B" and cancel "Back" give Delete 0, A 1, B
    // 2, Back 3.
    if (!enterTitle.isEmpty())
        sheet->setDestructiveButtonIndex(sheet->addButtonWithTitle(enterTitle));
    if (!noOthers) {
        for (const QVariant &other : otherTitles.toList()) {
            if (!Check::isNullWithString(other))
                sheet->addButtonWithTitle(other.toString());
        }
    }
    if (!cancelTitle.isEmpty())
        sheet->setCancelButtonIndex(sheet->addButtonWithTitle(cancelTitle));
    sheet->setClickHandler([clickBlock = std::move(clickBlock)](ui::ActionSheet &shown, int index) {
        if (clickBlock)
            clickBlock(index, shown.buttonTitleAtIndex(index));
    });
    // Stored before show, so actionSheet() already finds this sheet while it is being shown.
    m_actionSheet = sheet;
    sheet->show();
    return sheet;
}
