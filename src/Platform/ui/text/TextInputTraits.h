#pragma once

namespace ui
{

// What the keyboard shows for an input; with a hardware keyboard the pads
// also filter what is typed.
enum class KeyboardType {
    Default,
    NumbersAndPunctuation,
    NumberPad,
    PhonePad,
    EmailAddress,
    WebSearch,
};

// The label of the keyboard's return key.
enum class ReturnKeyType {
    Default,
    Go,
    Next,
    Search,
    Send,
    Done,
};

} // namespace ui
