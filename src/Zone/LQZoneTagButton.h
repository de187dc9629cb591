#pragma once

#include "Button.h"

#include <functional>
#include <memory>

// The pieces of the personal space report a press by the pressed control's
// tag through one callback of their own; the screen decides what it does.
using LQZoneClickBlock = std::function<void(int tag)>;

// A button with its tag that runs the owner's callback (when set) on a tap;
// the owner keeps the callback and the button as its subview.
std::shared_ptr<ui::Button> lqZoneTagButton(int tag, const LQZoneClickBlock *clickBlock);
