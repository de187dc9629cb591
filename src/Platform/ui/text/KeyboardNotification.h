#pragma once

#include <QRectF>

namespace ui
{

// What the keyboard tells observers when it moves. Frames are in screen
// (window) points: shown, the keyboard's top edge is at the screen height
// minus its height; hidden, just below the screen.
struct KeyboardNotification {
    enum class Name {
        WillShow,
        DidShow,
        WillHide,
        DidHide,
        WillChangeFrame,
        DidChangeFrame,
    };
    enum class Curve {
        EaseInOut,
        Linear,
    };

    Name name = Name::WillShow;
    QRectF beginFrame;
    QRectF endFrame;
    double durationSec = 0;
    Curve curve = Curve::EaseInOut;
};

} // namespace ui
