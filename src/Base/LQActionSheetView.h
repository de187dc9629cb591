#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace ui
{
class ActionSheet;
}

// The action sheet whose pressed button's index and title go to a callback.
// Buttons: the enter title (destructive) first, then the other titles that
// are not empty, then the cancel title last; empty titles are left out and
// the indexes close up. Each sheet answers its own callback.
class LQActionSheetView
{
public:
    using ClickBlock = std::function<void(int index, const QString &title)>;

    static LQActionSheetView *shareView();
    static std::shared_ptr<ui::ActionSheet> showAcionSheetWithTitle(const QString &title,
        const QString &cancelTitle, const QString &enterTitle, const QVariant &otherTitles,
        ClickBlock clickBlock);
    static std::shared_ptr<ui::ActionSheet> showAcionSheetWithCancelTitle(
        const QString &cancelTitle, const QVariant &otherTitles, ClickBlock clickBlock);
    static std::shared_ptr<ui::ActionSheet> showAcionSheetWithCancelTitle(
        const QString &cancelTitle, const QString &enterTitle, const QVariant &otherTitles,
        ClickBlock clickBlock);

    // The sheet currently or last shown, while it exists (process-wide
    // objects hold no views, which must go before the application object).
    std::shared_ptr<ui::ActionSheet> actionSheet() const { return m_actionSheet.lock(); }
    std::shared_ptr<ui::ActionSheet> show(const QString &title, const QString &cancelTitle,
        const QString &enterTitle, const QVariant &otherTitles, ClickBlock clickBlock);

private:
    LQActionSheetView() = default;
    std::weak_ptr<ui::ActionSheet> m_actionSheet;
};
