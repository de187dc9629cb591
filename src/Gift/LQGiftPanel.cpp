/*
 * Forwards to the one shared gift view, turning each way of opening it into the settings passed to
 * that view.
 */
#include "LQGiftPanel.h"

#include "LQGiftSendBtn.h"
#include "LQGiftView.h"

void LQGiftPanel::showForRoom(
    const std::shared_ptr<ui::ViewController> &screen, const QString &roomId, qint64 liveType)
{
    LQGiftView::shareGiftView()->showGiftViewWithAnimation(
        { .currentController = screen, .toUID = roomId, .liveType = liveType });
}

void LQGiftPanel::showForChat(
    const std::shared_ptr<ui::ViewController> &screen, const QString &fid, Sent sent)
{
    LQGiftView::Show show;
    show.currentController = screen;
    show.toUID = fid;
    show.isRoomChat = false;
    // The handler's second argument is dropped, and an empty sent is allowed: the handler then
    // does nothing.
    show.successHandler
        = [sent = std::move(sent)](const LQGiftView::Gift &gift, const QVariantMap &) {
              if (sent)
                  sent(gift);
          };
    LQGiftView::shareGiftView()->showGiftViewWithAnimation(show);
}

bool LQGiftPanel::isComboSendShowing()
{
    const LQGiftSendBtn *combo = LQGiftView::shareGiftView()->giftSendBtn();
    return combo && combo->isShow();
}
