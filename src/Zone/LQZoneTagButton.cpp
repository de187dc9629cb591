/*
 * Makes a button that reports its tag through the owner's callback.
 */
#include "LQZoneTagButton.h"

std::shared_ptr<ui::Button> lqZoneTagButton(int tag, const LQZoneClickBlock *clickBlock)
{
    auto button = ui::Button::create();
    button->setTag(tag);
    // Holds a pointer to the callback, so one set later is used; the owner must outlive the
    // button's taps.
    button->addTarget(ui::Control::TouchUpInside, [clickBlock](ui::Control &sender) {
        if (*clickBlock)
            (*clickBlock)(sender.tag());
    });
    return button;
}
