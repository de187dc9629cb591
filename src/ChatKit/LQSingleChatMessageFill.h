#pragma once

#include "LQSingleChatMessageModel.h"
#include "LQSocketMessageModel.h"

// Fills a chat row from a message-socket frame. It lives here, beside the chat,
// so that the record itself knows nothing of the socket layer.
class LQSingleChatMessageFill
{
public:
    // The peer's chat frame carries its kind in extend1.
    static constexpr qint32 kPeerMessageCommand = 2005;

    // Later sources win: the body's "userinfo" over the body over the frame's
    // header over the body's "room". The sender is always the header's uid,
    // which the server vouches for; no body key can change it.
    static void messageModelFromModel(
        LQSingleChatMessageModel &model, const LQSocketMessageModel &frame);
};
