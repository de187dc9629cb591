/*
 * Holds the process-wide table of operations the chat screen calls, filled with the real requests
 * on first use. Requests whose signature already fits are bound directly, the others through small
 * adapting lambdas. The gift panel and red packet screen entries stay unset here.
 */
#include "LQSingleChatScreenServices.h"

#include "LQGiftDataModel.h"
#include "LQLiveHttpHelper.h"

namespace
{

LQSingleChatScreenServices defaults()
{
    LQSingleChatScreenServices s;
    s.searchUser = &LQSingleChatHttpRequest::searchUserInfoForUID;
    s.blockList = &LQSingleChatHttpRequest::requestBlockListWithSuccess;
    s.uploadImage = &LQSingleChatHttpRequest::uploadSingleChatImage;
    s.uploadVoice = &LQSingleChatHttpRequest::sendVoice;
    s.sendRedPacket = [](const QString &fid, const QString &amount, const QString &message,
                          const QString &password, LQSingleChatScreenServices::ReplySuccess success,
                          LQSingleChatScreenServices::Failure failure) {
        // The overload with a password takes it before the amount, unlike this operation's own
        // order. All of them are QString, so a swap would still compile.
        if (password.isEmpty())
            LQSingleChatHttpRequest::sendRedPacketTo(
                fid, amount, message, std::move(success), std::move(failure));
        else
            LQSingleChatHttpRequest::sendRedPacketTo(
                fid, password, amount, message, std::move(success), std::move(failure));
    };
    s.redPacketInfo = &LQSingleChatHttpRequest::redPacketInfoForBonusId;
    s.checkPrivateLive = [](const QString &fid, LQSingleChatScreenServices::LiveSuccess success,
                             LQSingleChatScreenServices::Failure failure) {
        // The live check's failure carries a third argument that the screen's Failure type has no
        // place for, so it is dropped here.
        LQLiveHttpHelper::checkIsPrivateLivingWithFid(fid, std::move(success),
            [failure = std::move(failure)](const QString &msg, int code, const QVariantMap &) {
                if (failure)
                    failure(msg, code);
            });
    };
    return s;
}

} // namespace

LQSingleChatScreenServices &LQSingleChatScreenServices::shared()
{
    static LQSingleChatScreenServices services = defaults();
    return services;
}

void LQSingleChatScreenServices::reset()
{
    // Replaces the whole table, so entries installed by the app become unset again as well.
    shared() = defaults();
}
