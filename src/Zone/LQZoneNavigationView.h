#pragma once

#include "LQZoneTagButton.h"
#include "View.h"

namespace ui
{
class Button;
}

// The personal space's top bar: back (tag 1) and the right button (tag 2),
// "编辑" on the own page, the more picture on another user's.
class LQZoneNavigationView : public ui::View
{
public:
    enum Tag { Back = 1, Right = 2 };

    explicit LQZoneNavigationView(const QRectF &frame = {});

    bool isMyzone() const { return m_isMyzone; }
    void setIsMyzone(bool isMyzone);
    ui::Button *backButton() const { return m_backButton.get(); }
    ui::Button *rightButton() const { return m_rightButton.get(); }

    LQZoneClickBlock clickBlock;

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_backButton;
    std::shared_ptr<ui::Button> m_rightButton;
    bool m_isMyzone = false;
    bool m_rightShown = false;
};
