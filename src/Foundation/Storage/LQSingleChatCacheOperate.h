#pragma once

#include "LQPushFrame.h"

#include <QList>

// Files a batch of one-to-one frames (received and the user's own): message
// rows into the peers' chat tables, senders' profiles into the friend-infos
// table, send receipts, red-packet notices, and the newest message per peer
// into the conversation list.
//
// The peer is the header's sender for a received frame and the body's
// "touid" only for the user's own frame; a receipt sets only status and code
// of a message the user sent; a peer's frame never sets the user's remark.
class LQSingleChatCacheOperate
{
public:
    // Yes only when every write succeeded; a failed step does not stop the others.
    static bool writeMultiSingleChatDataWithSocketModelArray(QList<LQPushFrame> frames);
    static bool writeSingleChatDataWithSocketModel(const LQPushFrame &frame);
};
