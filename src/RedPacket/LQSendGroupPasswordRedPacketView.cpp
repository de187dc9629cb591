/*
 * Builds the three-box group password form on the base and runs its last checks. The base calls
 * requiredFilled to colour the button and to gate a tap, and confirm after that.
 */
#include "LQSendGroupPasswordRedPacketView.h"

LQSendGroupPasswordRedPacketView::LQSendGroupPasswordRedPacketView(const QRectF &frame)
    : LQSendRedPacketBaseView(frame)
{
    m_password = addBox(20, QStringLiteral("口令"), QStringLiteral("对方输入口令领取"), QString(),
        kFreeTextBytes, false);
    m_numberOfRedPacket = addBox(83, QStringLiteral("红包个数"), QStringLiteral("填写个数"),
        QStringLiteral("个"), kNumberBytes, true);
    m_totalAmount = addBox(146, QStringLiteral("总金额"), QStringLiteral("输入耀币数"),
        QStringLiteral("耀币"), kNumberBytes, true);
    addConfirm(229, QStringLiteral("塞进红包"));
    // All three fields are required, so a change in each can alter the button's colour. The button
    // must exist by now, as a recolouring uses it.
    setWatchedFields(
        { m_password.field.get(), m_numberOfRedPacket.field.get(), m_totalAmount.field.get() });
    setEndsEditingOnTouch(false);
}

bool LQSendGroupPasswordRedPacketView::requiredFilled() const
{
    return !m_password.field->text().isEmpty() && !m_numberOfRedPacket.field->text().isEmpty()
        && !m_totalAmount.field->text().isEmpty();
}

void LQSendGroupPasswordRedPacketView::confirm()
{
    // The first failed check toasts and stops, so one tap shows one tip. 6 shares of 5 coins are
    // refused, 5 of 5 pass.
    if (moreShareThanCoins(numberOfRedPacketTextField().text(), totalAmountTextField().text())) {
        toast(kFewerCoinsTip);
        return;
    }
    if (tooLong(passwordTextField().text())) {
        toast(kPasswordTooLongTip.arg(kFreeTextLimit));
        return;
    }
    if (confirmAction)
        confirmAction(passwordTextField().text(), numberOfRedPacketTextField().text(),
            totalAmountTextField().text());
}
