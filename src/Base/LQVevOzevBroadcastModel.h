#pragma once

#include "LQVevOzevBroadcastItem.h"

#include <QString>

// The announcement the broadcast bars show, one record for the process.
// `message` holds the text of a line waiting to scroll and is null whenever
// none waits: a bar sets it when it places a line and clears it when the
// scroll starts; a reader that takes the line (the room effects' text) clears
// it too. A refused item leaves the record as it was.
class LQVevOzevBroadcastModel
{
public:
    static LQVevOzevBroadcastModel &shareBroadcast();

    QString message;
    QString roomId;
    // The nickname of the latest item that named one.
    QString userName;
    int priority = LQVevOzevBroadcastItem::kNoPriority;

    // The line an accepted item places.
    void take(const LQVevOzevBroadcastItem &item);
    // Forgets every line (tests, sign-out).
    void reset();
};
