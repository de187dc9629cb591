#pragma once

#include "Button.h"

// The red-packet bubble: its background picture follows the packet's kind
// (1 normal, 2 password), state (1 not opened, 2 opened) and side (0 the
// peer's, 1 the user's own). A password packet looks the same opened or not.
class LQChatRedPacketButton : public ui::Button
{
public:
    using ui::Button::Button;

    int redPacketType = 0;
    int redPacketState = 0;
    int redPacketSide = 0;

    // The picture's name, empty for any other combination.
    static QString redPacketImageName(int type, int state, int side);
    ui::Image redPacketImage() const;
    void loadRedPacketImage();
};
