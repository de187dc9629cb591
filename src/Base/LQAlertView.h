#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace ui
{
class AlertView;
}

// The alert whose pressed button's index goes to a callback, counted as the
// platform counts: the cancel button is 0 when there is one, the others
// follow in list order. Each alert answers its own callback, so a second
// alert shown before the first is answered does not take the first one's.
class LQAlertView
{
public:
    using ClickBlock = std::function<void(int index)>;

    static LQAlertView *shareView();
    // otherButtonTitles: a list of texts; anything else adds no buttons.
    static std::shared_ptr<ui::AlertView> showAlertWithTitle(const QString &title,
        const QString &message, const QString &cancelButtonTitle, const QVariant &otherButtonTitles,
        ClickBlock clickBlock);

    std::shared_ptr<ui::AlertView> show(const QString &title, const QString &message,
        const QString &cancelButtonTitle, const QVariant &otherButtonTitles, ClickBlock clickBlock);

private:
    LQAlertView() = default;
};
