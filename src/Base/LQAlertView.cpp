/*
 * Builds an alert, adds the extra buttons in list order, ties the callback to it and shows it. The
 * static function forwards to the shared instance, which keeps no state between alerts.
 */
#include "LQAlertView.h"

#include "AlertView.h"
#include "Check.h"

LQAlertView *LQAlertView::shareView()
{
    static LQAlertView instance;
    return &instance;
}

std::shared_ptr<ui::AlertView> LQAlertView::showAlertWithTitle(const QString &title,
    const QString &message, const QString &cancelButtonTitle, const QVariant &otherButtonTitles,
    ClickBlock clickBlock)
{
    return shareView()->show(
        title, message, cancelButtonTitle, otherButtonTitles, std::move(clickBlock));
}

std::shared_ptr<ui::AlertView> LQAlertView::show(const QString &title, const QString &message,
    const QString &cancelButtonTitle, const QVariant &otherButtonTitles, ClickBlock clickBlock)
{
    auto alert = std::make_shared<ui::AlertView>(
        title.isNull() ? QStringLiteral("") : title, message, cancelButtonTitle);
    if (!Check::isNullWithArray(otherButtonTitles)) {
        // Empty texts are not skipped here, unlike in the action sheet, so a button's place
        // follows its place in the list: with a cancel button, the entry at position 1 answers as
        // 2.
        for (const QVariant &other : otherButtonTitles.toList())
            alert->addButtonWithTitle(other.toString());
    }
    // The callback travels with its own alert.
    alert->setClickHandler([clickBlock = std::move(clickBlock)](ui::AlertView &, int index) {
        if (clickBlock)
            clickBlock(index);
    });
    alert->show();
    return alert;
}
