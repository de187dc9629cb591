/*
 * Maps a packet's type, state and side to a picture's name; loadRedPacketImage reads the three
 * fields at the moment it is called, so they are set first and the picture loaded after.
 */
#include "LQChatRedPacketButton.h"

QString LQChatRedPacketButton::redPacketImageName(int type, int state, int side)
{
    if (side != 0 && side != 1)
        return {};
    const bool left = side == 0;
    if (type == 1 && state == 1)
        return left ? QStringLiteral("redPacket_left_new") : QStringLiteral("redPacket_right_new");
    if (type == 1 && state == 2)
        return left ? QStringLiteral("redPacket_left_opened")
                    : QStringLiteral("redPacket_right_opened");
    if (type == 2 && (state == 1 || state == 2))
        return left ? QStringLiteral("redPacket_password_left")
                    : QStringLiteral("redPacket_password_right");
    return {};
}

ui::Image LQChatRedPacketButton::redPacketImage() const
{
    // A combination without a picture, such as the initial type 0, gives an empty image instead of
    // a lookup under an empty name.
    const QString name = redPacketImageName(redPacketType, redPacketState, redPacketSide);
    return name.isEmpty() ? ui::Image() : ui::Image::named(name);
}

void LQChatRedPacketButton::loadRedPacketImage()
{
    setBackgroundImage(redPacketImage());
}
