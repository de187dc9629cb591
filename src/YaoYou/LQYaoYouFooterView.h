#pragma once

#include "View.h"

#include <functional>

namespace ui
{
class Button;
}

// The older friends footer: one button whose tap runs contactBlock, if set.
class LQYaoYouFooterView : public ui::View
{
public:
    explicit LQYaoYouFooterView(const QRectF &frame);

    std::function<void()> contactBlock;

    void buttonClick();
    ui::Button &btn() const { return *m_btn; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_btn;
};
