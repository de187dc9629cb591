#include "LQRedPacketServices.h"

#include "LQChatRedPacketCell.h"
#include "LQChatRedPacketTipCell.h"
#include "LQSendRedPacketViewController.h"
#include "LQSingleChatRedPacketHelper.h"
#include "LQSingleChatScreenServices.h"

namespace
{

// Hands the send screen's one-to-one packets to the chat screen's callbacks.
class SendRelay final : public LQSendRedPacketViewControllerDelegate
{
public:
    explicit SendRelay(LQSingleChatScreenServices::RedPacketSend send)
        : m_send(std::move(send))
    {
    }
    void sendRedPacketWithamount(const QString &amount, const QString &message) override
    {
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

} // namespace

void LQRedPacketServices::install()
{
    auto &services = LQSingleChatScreenServices::shared();
    services.showSendRedPacket
        = [](const std::shared_ptr<ui::ViewController> &screen,
              LQSingleChatScreenServices::RedPacketSend send, std::function<void()> didDismiss) {
              if (!screen)
                  return;
              auto sendScreen = LQSendRedPacketViewController::redPacketControllerWithType(
                  LQSendRedPacketViewController::kSingleChat);
              // The relay lives as long as the screen that calls it.
              auto relay = std::make_shared<SendRelay>(std::move(send));
              sendScreen->delegate = relay.get();
              sendScreen->didDismiss = [relay, didDismiss = std::move(didDismiss)] {
                  if (didDismiss)
                      didDismiss();
              };
              screen->presentViewController(sendScreen, true);
          };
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
