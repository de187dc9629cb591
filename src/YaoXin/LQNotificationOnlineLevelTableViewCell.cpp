#include "LQNotificationOnlineLevelTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "Log.h"

namespace {
constexpr qreal kTitleY = 16;
constexpr qreal kTimeY = 42;
constexpr qreal kLinesY = 68;
constexpr qreal kInfoY = 130;
constexpr qreal kInfoHeight = 40;
constexpr qreal kLabelHeight = 22;
constexpr qreal kValueX = 90;
} // namespace

LQNotificationOnlineLevelTableViewCell::LQNotificationOnlineLevelTableViewCell(const QString &reuseIdentifier)
    : LQOfficialCardCell(reuseIdentifier)
{
    m_titleLabel = addLabel(LQOfficialCard::kTitleSize, Qt::black);
    m_timeLabel = addLabel(LQOfficialCard::kSmallSize, LQOfficialCard::kTimeGrey);
    for (int line = 0; line < 2; ++line) {
        m_names[line] = addLabel(LQOfficialCard::kTextSize, LQOfficialCard::kValueGrey);
        m_values[line] = addButton();
        m_values[line]->setTitleColor(Qt::black);
        m_values[line]->titleLabel()->setFont(ui::Font::system(LQOfficialCard::kTextSize));
        m_values[line]->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
        m_values[line]->setUserInteractionEnabled(false);
    }
    m_infoLabel = addLabel(LQOfficialCard::kSmallSize + 1, LQOfficialCard::kValueGrey);
    m_infoLabel->setNumberOfLines(2);
}

void LQNotificationOnlineLevelTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    LQLog(QStringLiteral("--->在线等级通知: %1").arg(model.msgid));
    m_titleLabel->setText(model.title);
    m_timeLabel->setText(model.time);
    for (int line = 0; line < 2; ++line) {
        const QVariantMap item = LQOfficialCard::itemAt(model, line);
        m_names[line]->setText(LQOfficialCard::itemText(item, "name"));
        m_values[line]->setTitle(LQOfficialCard::itemText(item, "cont"));
    }
    m_infoLabel->setText(model.content);
    setNeedsLayout();
}

void LQNotificationOnlineLevelTableViewCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    const qreal x = LQOfficialCard::kTextInset;
    const qreal width = innerWidth();
    m_titleLabel->setFrame(QRectF(x, kTitleY, width, kLabelHeight));
    m_timeLabel->setFrame(QRectF(x, kTimeY, width, kLabelHeight));
    for (int line = 0; line < 2; ++line) {
        const qreal y = kLinesY + line * LQOfficialCard::kItemLineHeight;
        m_names[line]->setFrame(QRectF(x, y, kValueX, kLabelHeight));
        m_values[line]->setFrame(QRectF(x + kValueX, y, width - kValueX, kLabelHeight));
    }
    m_infoLabel->setFrame(QRectF(x, kInfoY, width, kInfoHeight));
}
