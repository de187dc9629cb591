#pragma once

#include "LQSendRedPacketBaseView.h"

#include <functional>

// The group password packet: a password, a number of shares and a total
// amount. Hands on (password, number, total amount).
class LQSendGroupPasswordRedPacketView : public LQSendRedPacketBaseView
{
public:
    explicit LQSendGroupPasswordRedPacketView(const QRectF &frame);

    std::function<void(const QString &password, const QString &number, const QString &totalAmount)>
        confirmAction;

    LQTextField &passwordTextField() const { return *m_password.field; }
    ui::View &passwordView() const { return *m_password.frame; }
    LQTextField &numberOfRedPacketTextField() const { return *m_numberOfRedPacket.field; }
    ui::View &numberOfRedPacketView() const { return *m_numberOfRedPacket.frame; }
    LQTextField &totalAmountTextField() const { return *m_totalAmount.field; }
    ui::View &totalAmountView() const { return *m_totalAmount.frame; }

protected:
    bool requiredFilled() const override;
    void confirm() override;

private:
    Box m_password;
    Box m_numberOfRedPacket;
    Box m_totalAmount;
};
