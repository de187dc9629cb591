#pragma once

#include "LQHttpTypes.h"
#include "LQSingleChatHttpRequest.h"

#include <QImage>
#include <QVariant>

#include <functional>
#include <memory>

class LQChatBaseCell;
class LQGiftDataModel;
class LQSingleChatDataSourceHelper;
class LQSingleChatRedPacketOpener;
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
    // The app installs it (the gift panel is a feature above this kit); unset, the tool does
    // nothing.
    std::function<void(
        const std::shared_ptr<ui::ViewController> &screen, const QString &fid, GiftSent sent)>
        showGiftPanel;

    // The red packets' side, installed by the app (unset: the tool and the
    // packet rows only log, and packets get empty rows).
    struct RedPacketSend {
        std::function<void(const QString &amount, const QString &message)> normal;
        std::function<void(const QString &amount, const QString &password)> password;
    };
    // The send screen over the chat screen; didDismiss runs once it has gone.
    std::function<void(const std::shared_ptr<ui::ViewController> &screen, RedPacketSend send,
        std::function<void()> didDismiss)>
        showSendRedPacket;
    std::function<std::unique_ptr<LQSingleChatRedPacketOpener>(
        const std::shared_ptr<ui::ViewController> &screen,
        const std::shared_ptr<LQSingleChatDataSourceHelper> &dataSourceHelper, const QString &uid)>
        makeRedPacketHelper;
    // The cells of a packet and of a packet notice, by reuse identifier; the
    // one-to-one chat and the room text chat register them under these.
    static constexpr auto kRedPacketReuseIdentifier = "cellRedPacketReuseIdentifier";
    static constexpr auto kRedPacketTipReuseIdentifier = "cellRedPacketTipReuseIdentifier";
    std::function<std::shared_ptr<LQChatBaseCell>(const QString &reuseIdentifier)>
        makeRedPacketCell;
    std::function<std::shared_ptr<LQChatBaseCell>(const QString &reuseIdentifier)>
        makeRedPacketTipCell;

    static LQSingleChatScreenServices &shared();
    static void reset();
};
