/*
 * Lays out the share count, total and optional greeting of a random group packet, then checks
 * shares against coins and the greeting's length before handing them on.
 */
#include "LQSendRandomlRedPacketView.h"

LQSendRandomlRedPacketView::LQSendRandomlRedPacketView(const QRectF &frame)
    : LQSendRedPacketBaseView(frame)
{
    m_numberOfRedPacket = addBox(20, QStringLiteral("红包个数"), QStringLiteral("填写个数"),
        QStringLiteral("个"), kNumberBytes, true);
    m_totalAmount = addBox(83, QStringLiteral("总金额"), QStringLiteral("输入耀币数"),
        QStringLiteral("耀币"), kNumberBytes, true);
    m_message = addBox(146, QStringLiteral("留言"), QStringLiteral("恭喜发财，大吉大利"), QString(),
        kFreeTextBytes, false);
    addConfirm(229, QStringLiteral("塞进红包"));
    setWatchedFields(
        { m_numberOfRedPacket.field.get(), m_totalAmount.field.get(), m_message.field.get() });
    setFreeTextField(m_message.field.get());
    setEndsEditingOnTouch(false);
}

bool LQSendRandomlRedPacketView::requiredFilled() const
{
    // An empty greeting doesn't block the button, since messageOf puts the placeholder in its
    // place.
    return !m_numberOfRedPacket.field->text().isEmpty() && !m_totalAmount.field->text().isEmpty();
}

void LQSendRandomlRedPacketView::confirm()
{
    if (moreShareThanCoins(numberOfRedPacketTextField().text(), totalAmountTextField().text())) {
        toast(kFewerCoinsTip);
        return;
    }
    if (tooLong(messageTextField().text())) {
        toast(kTooLongTip.arg(kFreeTextLimit));
        return;
    }
    // The total goes before the number, the reverse of the boxes on screen. All three are QString,
    // so the compiler won't notice a swap; the receiving lambda must keep this order.
    if (confirmAction)
        confirmAction(totalAmountTextField().text(), numberOfRedPacketTextField().text(),
            messageOf(messageTextField()));
}
