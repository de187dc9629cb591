/*
 * Lays out an amount and an optional greeting for a one-to-one packet, and hands both on once the
 * base has found the amount filled.
 */
#include "LQSendNormalRedPacketView.h"

LQSendNormalRedPacketView::LQSendNormalRedPacketView(const QRectF &frame)
    : LQSendRedPacketBaseView(frame)
{
    m_amount = addBox(20, QStringLiteral("金额"), QStringLiteral("输入耀币数"),
        QStringLiteral("耀币"), kNumberBytes, true);
    m_message = addBox(83, QStringLiteral("留言"), QStringLiteral("恭喜发财，大吉大利"), QString(),
        kFreeTextBytes, false);
    addConfirm(166, QStringLiteral("塞进红包"));
    // The greeting is left out because requiredFilled ignores it: typing one can't change the
    // button's colour.
    setWatchedFields({ m_amount.field.get() });
    setFreeTextField(m_message.field.get());
}

bool LQSendNormalRedPacketView::requiredFilled() const
{
    return !m_amount.field->text().isEmpty();
}

void LQSendNormalRedPacketView::confirm()
{
    if (tooLong(messageTextField().text())) {
        toast(kTooLongTip.arg(kFreeTextLimit));
        return;
    }
    if (confirmAction)
        confirmAction(amountTextField().text(), messageOf(messageTextField()));
}
