/*
 * Fills a card with two value buttons from the first two items and puts the message content below
 * them in an info label. The constructor sets the views up once, setDataWithModel fills them and
 * asks for layout, and layoutSubviews places the label after the base class has run.
 */
#include "LQNotificationOnlineLevelTableViewCell.h"

#include "Button.h"
#include "Label.h"
#include "Log.h"

namespace
{
constexpr qreal kInfoY = 130;
constexpr qreal kInfoHeight = 40;
} // namespace

LQNotificationOnlineLevelTableViewCell::LQNotificationOnlineLevelTableViewCell(
    const QString &reuseIdentifier)
    : LQOfficialNameValueCell(reuseIdentifier, kLines)
{
    for (int line = 0; line < kLines; ++line)
        itemsValueButton(line).setContentHorizontalAlignment(
            ui::Control::HorizontalAlignment::Left);
    m_infoLabel = addLabel(LQOfficialCard::kSmallSize + 1, LQOfficialCard::kValueGrey);
    m_infoLabel->setNumberOfLines(2);
}

void LQNotificationOnlineLevelTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    LQLog(QStringLiteral("--->在线等级通知: %1").arg(model.msgid));
    setTitleTimeAndNames(model);
    // Both lines are written even for a shorter message: itemAt returns an empty map past the end,
    // so a reused cell does not keep its old value.
    for (int line = 0; line < kLines; ++line)
        itemsValueButton(line).setTitle(
            LQOfficialCard::itemText(LQOfficialCard::itemAt(model, line), "cont"));
    m_infoLabel->setText(model.content);
    setNeedsLayout();
}

void LQNotificationOnlineLevelTableViewCell::layoutSubviews()
{
    LQOfficialNameValueCell::layoutSubviews();
    // The label ends at 130 + 40 = 170, inside the background's end at 207 - 10 = 197.
    m_infoLabel->setFrame(QRectF(LQOfficialCard::kTextInset, kInfoY, innerWidth(), kInfoHeight));
}
