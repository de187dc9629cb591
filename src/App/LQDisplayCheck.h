#pragma once

#include <QByteArray>

// Whether the window system Qt is going to open is there. Qt ends a start
// whose X display cannot be reached with an abort; the client asks first and
// says so in one line instead.
class LQDisplayCheck
{
public:
    // The X display named by DISPLAY when Qt would open it (no platform
    // chosen by hand, no Wayland display) and it does not answer; empty when
    // it answers, when another window system is used, or when the X library
    // is not there to ask (Qt then speaks for itself).
    static QByteArray unreachableDisplay();
};
