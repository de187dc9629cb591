#pragma once

#include "View.h"

namespace ui
{
class Button;
}

// Under the group settings: the quit button on the stretched orange picture.
class LQGroupSettingFooterView : public ui::View
{
public:
    explicit LQGroupSettingFooterView(const QRectF &frame);
    ui::Button &quitGroupBtn() const { return *m_quitGroupBtn; }

private:
    std::shared_ptr<ui::Button> m_quitGroupBtn;
};
