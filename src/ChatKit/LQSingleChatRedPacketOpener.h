#pragma once

#include "LQSingleChatMessageModel.h"

#include <QString>

class LQSingleChatRedPacketOpener;

// What the red-packet logic asks of the chat screen.
class LQSingleChatRedPacketHelperDelegate
{
public:
    virtual ~LQSingleChatRedPacketHelperDelegate() = default;
    // A password packet waits for its password: the screen shows it over the input.
    virtual void redPacketHelper(LQSingleChatRedPacketOpener &, const QString &password,
        const std::shared_ptr<LQSingleChatMessageModel> &model)
        = 0;
};

// The red-packet logic of one open conversation, made by the red packets'
// own folder through LQSingleChatScreenServices: the screen hands it every
// tap on a packet and every sent text that is an unopened packet's password.
class LQSingleChatRedPacketOpener
{
public:
    virtual ~LQSingleChatRedPacketOpener() = default;

    // Not owned; the screen owns the opener and clears it first.
    LQSingleChatRedPacketHelperDelegate *delegate = nullptr;

    virtual void tryingToOpenRedPacket(const std::shared_ptr<LQSingleChatMessageModel> &model) = 0;
    virtual void openPasswordRedPacketWithBid(const QString &bid, const QString &password,
        const std::shared_ptr<LQSingleChatMessageModel> &model)
        = 0;
};
