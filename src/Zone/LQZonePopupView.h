#pragma once

#include "View.h"

namespace ui
{
class Button;
class Label;
} // namespace ui

// A popup over the personal space (the guard list, the gift box): a dimmed
// cover with a panel, a title and a close button. Shown, it grows from a
// point to its size in 0.25 s and loads; closed, it shrinks to a point about
// its centre in 0.25 s and leaves its superview.
class LQZonePopupView : public ui::View
{
public:
    explicit LQZonePopupView(const QRectF &frame, const QString &title);

    void showViewWithSuperView(const ui::View::Ptr &superview);
    void onCloseButtonAction();

    ui::View *panel() const { return m_panel.get(); }
    ui::Button *closeButton() const { return m_closeButton.get(); }
    // The panel's area below its title, where the list goes.
    QRectF listFrame() const;

    void layoutSubviews() override;

protected:
    // Runs once the popup is on its superview.
    virtual void didShow() { }

private:
    std::shared_ptr<ui::View> m_panel;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Button> m_closeButton;
};
