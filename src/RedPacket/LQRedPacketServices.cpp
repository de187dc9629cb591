/*
 * Fills the hooks through which the chats reach the red-packet screens, helper and cells, so that
 * the chats need not include these classes. install stores factories and presenters in
 * LQSingleChatScreenServices and LQRouter. Both ways to the send screen end in presentSendScreen,
 * where a SendRelay turns the screen's delegate calls into the callbacks the opener passed in.
 */
#include "LQRedPacketServices.h"

#include "LQChatRedPacketCell.h"
#include "LQChatRedPacketTipCell.h"
#include "LQRouter.h"
#include "LQSendRedPacketViewController.h"
#include "LQSingleChatRedPacketHelper.h"
#include "LQSingleChatScreenServices.h"

namespace
{

// Hands the send screen's packets to the opener's callbacks.
class SendRelay final : public LQSendRedPacketViewControllerDelegate
{
public:
    explicit SendRelay(LQSingleChatScreenServices::RedPacketSend send)
        : m_send(std::move(send))
    {
    }
    // Repacks the router's two callbacks into the one-to-one form, so the methods below serve both
    // openers.
    explicit SendRelay(LQRouter::RedPacketSent sent)
        : m_send { std::move(sent.normal), std::move(sent.password) }
    {
    }
    void sendRedPacketWithamount(const QString &amount, const QString &message) override
    {
        // Either callback may be empty; a packet of that kind is then dropped silently.
        if (m_send.normal)
            m_send.normal(amount, message);
    }
    void sendRedPacketWithamountPassword(const QString &amount, const QString &password) override
    {
        if (m_send.password)
            m_send.password(amount, password);
    }

private:
    LQSingleChatScreenServices::RedPacketSend m_send;
};

// The send screen of a kind over `over`; the relay lives as long as the screen that calls it.
void presentSendScreen(ui::ViewController &over, qint64 kind, std::shared_ptr<SendRelay> relay,
    std::function<void()> didDismiss)
{
    auto sendScreen = LQSendRedPacketViewController::redPacketControllerWithType(kind);
    // A plain pointer, which does not keep the relay alive; the closure set next does that.
    sendScreen->delegate = relay.get();
    // Captures the relay for ownership, not to call it. It has to be set even when the opener gave
    // no didDismiss, or the relay would be destroyed when this function returns.
    sendScreen->didDismiss = [relay, didDismiss = std::move(didDismiss)] {
        if (didDismiss)
            didDismiss();
    };
    over.presentViewController(sendScreen, true);
}

} // namespace

// Each assignment replaces the hook set before, so a second call just installs the same ones
// again.
void LQRedPacketServices::install()
{
    auto &services = LQSingleChatScreenServices::shared();
    services.showSendRedPacket
        = [](const std::shared_ptr<ui::ViewController> &screen,
              LQSingleChatScreenServices::RedPacketSend send, std::function<void()> didDismiss) {
              // Without a screen there is nothing to present over, so the request ends here and
              // neither callback runs.
              if (screen)
                  presentSendScreen(*screen, LQSendRedPacketViewController::kSingleChat,
                      std::make_shared<SendRelay>(std::move(send)), std::move(didDismiss));
          };
    LQRouter::shared().sendRedPacket
        = [](ui::ViewController &over, int kind, LQRouter::RedPacketSent sent,
              std::function<void()> didDismiss) {
              presentSendScreen(
                  over, kind, std::make_shared<SendRelay>(std::move(sent)), std::move(didDismiss));
          };
    // Each call makes a new helper, which belongs to the caller.
    services.makeRedPacketHelper
        = [](const std::shared_ptr<ui::ViewController> &screen,
              const std::shared_ptr<LQSingleChatDataSourceHelper> &list, const QString &uid) {
              return std::make_unique<LQSingleChatRedPacketHelper>(screen, list, uid);
          };
    services.makeRedPacketCell
        = [](const QString &id) { return std::make_shared<LQChatRedPacketCell>(id); };
    services.makeRedPacketTipCell
        = [](const QString &id) { return std::make_shared<LQChatRedPacketTipCell>(id); };
}
