#pragma once

#include "Button.h"

// A button whose touch area grows to about 44 points around it when it is
// smaller, for the small buttons of every screen.
class LQButton : public ui::Button
{
public:
    using ui::Button::Button;
    bool pointInside(const QPointF &point, const ui::Event *event) const override;
};
