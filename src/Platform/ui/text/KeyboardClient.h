#pragma once

#include "TextInputTraits.h"

#include <memory>

namespace ui
{

class View;
class Window;

// What the keyboard asks of the responder it serves: the window it sits in,
// a custom input view shown in its place (its own height), an accessory bar
// above it, and the traits of the stand-in keys.
class KeyboardClient
{
public:
    virtual ~KeyboardClient() = default;
    virtual Window *keyboardWindow() const = 0;
    virtual std::shared_ptr<View> inputView() const { return nullptr; }
    virtual std::shared_ptr<View> inputAccessoryView() const { return nullptr; }
    virtual KeyboardType keyboardType() const { return KeyboardType::Default; }
    virtual ReturnKeyType returnKeyType() const { return ReturnKeyType::Default; }
};

} // namespace ui
