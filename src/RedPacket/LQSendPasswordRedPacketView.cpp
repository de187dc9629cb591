/*
 * Lays out a password and an amount, both required, and hands them on when a tap passes the base's
 * filled check and the length check here.
 */
#include "LQSendPasswordRedPacketView.h"

LQSendPasswordRedPacketView::LQSendPasswordRedPacketView(const QRectF &frame)
    : LQSendRedPacketBaseView(frame)
{
    m_password = addBox(20, QStringLiteral("口令"), QStringLiteral("对方输入口令领取"), QString(),
        kFreeTextBytes, false);
    m_amount = addBox(83, QStringLiteral("金额"), QStringLiteral("输入耀币数"),
        QStringLiteral("耀币"), kNumberBytes, true);
    addConfirm(166, QStringLiteral("塞进红包"));
    setWatchedFields({ m_amount.field.get(), m_password.field.get() });
    // Turns on the base's typing guard for the password; confirm still tests the length before
    // anything is handed on.
    setFreeTextField(m_password.field.get());
}

bool LQSendPasswordRedPacketView::requiredFilled() const
{
    return !m_amount.field->text().isEmpty() && !m_password.field->text().isEmpty();
}

void LQSendPasswordRedPacketView::confirm()
{
    if (tooLong(passwordTextField().text())) {
        toast(kPasswordTooLongTip.arg(kFreeTextLimit));
        return;
    }
    if (confirmAction)
        confirmAction(passwordTextField().text(), amountTextField().text());
}
