#pragma once

#include "LQHttpTypes.h"
#include "LQSingleChatHttpRequest.h"

#include <QImage>
#include <QVariant>

#include <functional>
#include <memory>

class LQGiftDataModel;
namespace ui
{
class ViewController;
}

// What the chat screen asks of the service and of the panels beside it,
// one operation each. The defaults are the real requests and panels; tests
// put their own in and reset() afterwards.
struct LQSingleChatScreenServices {
    using Failure = LQSingleChatHttpRequest::Failure;
    using ReplySuccess = LQSingleChatHttpRequest::ReplySuccess;
    using ReplyFailure = LQSingleChatHttpRequest::ReplyFailure;
    // The private-live check: success (code, info) or failure (msg, code).
    using LiveSuccess = std::function<void(int code, const QVariant &info)>;
    using GiftSent = std::function<void(const std::shared_ptr<LQGiftDataModel> &gift)>;

    std::function<void(const QString &uid, LQSingleChatHttpRequest::UserSuccess,
        LQSingleChatHttpRequest::MessageFailure)>
        searchUser;
    std::function<void(LQSingleChatHttpRequest::ValueSuccess, Failure)> blockList;
    std::function<void(const QImage &image, LQHttpProgress, ReplySuccess, Failure)> uploadImage;
    std::function<void(const QByteArray &data, LQSingleChatHttpRequest::VoiceSuccess, Failure)>
        uploadVoice;
    // password empty: a normal packet with the message.
    std::function<void(const QString &fid, const QString &amount, const QString &message,
        const QString &password, ReplySuccess, Failure)>
        sendRedPacket;
    std::function<void(const QString &bonusId, ReplySuccess, ReplyFailure)> redPacketInfo;
    std::function<void(const QString &fid, LiveSuccess, Failure)> checkPrivateLive;
    // The gift panel in its chat mode over the screen; sent: after the service took the gift.
    std::function<void(
        const std::shared_ptr<ui::ViewController> &screen, const QString &fid, GiftSent sent)>
        showGiftPanel;

    static LQSingleChatScreenServices &shared();
    static void reset();
};
