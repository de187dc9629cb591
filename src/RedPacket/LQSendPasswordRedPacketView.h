#pragma once

#include "LQSendRedPacketBaseView.h"

#include <functional>

// The one-to-one password packet: a password the receiver types and an
// amount. Hands on (password, amount).
class LQSendPasswordRedPacketView : public LQSendRedPacketBaseView
{
public:
    explicit LQSendPasswordRedPacketView(const QRectF &frame);

    std::function<void(const QString &password, const QString &amount)> confirmAction;

    LQTextField &passwordTextField() const { return *m_password.field; }
    ui::View &passwordView() const { return *m_password.frame; }
    LQTextField &amountTextField() const { return *m_amount.field; }
    ui::View &amountView() const { return *m_amount.frame; }

protected:
    bool requiredFilled() const override;
    void confirm() override;

private:
    Box m_password;
    Box m_amount;
};
