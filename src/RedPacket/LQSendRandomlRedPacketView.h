#pragma once

#include "LQSendRedPacketBaseView.h"

#include <functional>

// The group random packet: a number of shares of a total amount, with a
// greeting. Hands on (total amount, number, message).
class LQSendRandomlRedPacketView : public LQSendRedPacketBaseView
{
public:
    explicit LQSendRandomlRedPacketView(const QRectF &frame);

    std::function<void(const QString &totalAmount, const QString &number, const QString &message)>
        confirmAction;

    LQTextField &numberOfRedPacketTextField() const { return *m_numberOfRedPacket.field; }
    ui::View &numberOfRedPacketView() const { return *m_numberOfRedPacket.frame; }
    LQTextField &totalAmountTextField() const { return *m_totalAmount.field; }
    ui::View &totalAmountView() const { return *m_totalAmount.frame; }
    LQTextField &messageTextField() const { return *m_message.field; }
    ui::View &messageView() const { return *m_message.frame; }

protected:
    bool requiredFilled() const override;
    void confirm() override;

private:
    Box m_numberOfRedPacket;
    Box m_totalAmount;
    Box m_message;
};
