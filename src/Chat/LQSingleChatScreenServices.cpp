/*
 * Fills the table of operations the chat screen calls, so the screen does not name the request
 * classes or the gift panel itself. Most entries point straight at a request; the lambdas adapt
 * calls whose arguments differ. One shared instance serves all callers, and its entries can be
 * replaced at run time.
 */
#include "LQSingleChatScreenServices.h"

#include "LQGiftDataModel.h"
#include "LQGiftView.h"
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
        // The two overloads order their strings differently: with a password it comes second,
        // before the amount.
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
        // The live check reports a third value on failure, which the screen's Failure type has no
        // place for, so it is dropped here.
        LQLiveHttpHelper::checkIsPrivateLivingWithFid(fid, std::move(success),
            [failure = std::move(failure)](const QString &msg, int code, const QVariantMap &) {
                if (failure)
                    failure(msg, code);
            });
    };
    s.showGiftPanel = [](const std::shared_ptr<ui::ViewController> &screen, const QString &fid,
                          LQSingleChatScreenServices::GiftSent sent) {
        LQGiftView::Show show;
        show.animated = true;
        show.currentController = screen;
        show.toUID = fid;
        show.liveType = 0;
        show.isRoomChat = false;
        // Only the gift is passed on; the reply map is left out.
        show.successHandler
            = [sent = std::move(sent)](const LQGiftView::Gift &gift, const QVariantMap &) {
                  if (sent)
                      sent(gift);
              };
        LQGiftView::shareGiftView()->showGiftViewWithAnimation(show);
    };
    return s;
}

} // namespace

LQSingleChatScreenServices &LQSingleChatScreenServices::shared()
{
    // Built on the first call.
    static LQSingleChatScreenServices services = defaults();
    return services;
}

void LQSingleChatScreenServices::reset()
{
    // Assigns in place, so references obtained earlier from shared() stay valid and see the
    // defaults again.
    shared() = defaults();
}
