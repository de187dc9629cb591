#pragma once

#include "LQSendRedPacketBaseView.h"

#include <functional>

// The one-to-one normal packet: an amount and a greeting (the field's
// placeholder when nothing is typed). Hands on (amount, message).
class LQSendNormalRedPacketView : public LQSendRedPacketBaseView
{
public:
    explicit LQSendNormalRedPacketView(const QRectF &frame);

    std::function<void(const QString &amount, const QString &message)> confirmAction;

    LQTextField &amountTextField() const { return *m_amount.field; }
    ui::View &amountView() const { return *m_amount.frame; }
    LQTextField &messageTextField() const { return *m_message.field; }
    ui::View &messageView() const { return *m_message.frame; }

protected:
    bool requiredFilled() const override;
    void confirm() override;

private:
    Box m_amount;
    Box m_message;
};
