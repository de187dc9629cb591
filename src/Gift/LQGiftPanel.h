#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace ui
{
class ViewController;
}
class LQGiftDataModel;

// How the live room and the one-to-one chat open the one gift panel; the
// panel itself (LQGiftView) stays this folder's own.
class LQGiftPanel
{
public:
    using Sent = std::function<void(const std::shared_ptr<LQGiftDataModel> &gift)>;

    // Room mode: gifts go to the room's anchor, with the combo.
    static void showForRoom(
        const std::shared_ptr<ui::ViewController> &screen, const QString &roomId, qint64 liveType);
    // Chat mode: gifts go to the peer; sent runs for each gift that went.
    static void showForChat(
        const std::shared_ptr<ui::ViewController> &screen, const QString &fid, Sent sent);
    // The combo button counting down after a room gift.
    static bool isComboSendShowing();
};
