#pragma once

#include <QString>

#include <functional>

// What the live chat asks of the parts around it (the room state, the gift
// panel), each answered by a callback the live room sets; an unset one takes
// the default written beside it.
struct LQLiveChatNeighbours {
    // The room being watched; default: the room socket's current room.
    std::function<QString()> currentRoomId;
    // The gift panel's combo send button is on screen; default: no.
    std::function<bool()> isComboSendShowing;

    QString roomId() const;
    bool comboSendShowing() const { return isComboSendShowing && isComboSendShowing(); }
};
