/*
 * Builds the shared part of cards that show a fixed number of name and value lines. The
 * constructor makes the label and button pairs once, setTitleTimeAndNames writes the texts, and
 * layoutSubviews places both columns. The two vectors are parallel: one index means the same line
 * in both.
 */
#include "LQOfficialNameValueCell.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"

namespace
{
constexpr qreal kNameValueTitleY = 16;
constexpr qreal kNameValueTimeY = 42;
constexpr qreal kLinesY = 68;
} // namespace

LQOfficialNameValueCell::LQOfficialNameValueCell(const QString &reuseIdentifier, int lines)
    : LQOfficialCardCell(reuseIdentifier)
{
    m_titleLabel = addLabel(LQOfficialCard::kTitleSize, Qt::black);
    m_timeLabel = addLabel(LQOfficialCard::kSmallSize, LQOfficialCard::kTimeGrey);
    for (int line = 0; line < lines; ++line) {
        m_names.push_back(addLabel(LQOfficialCard::kTextSize, LQOfficialCard::kValueGrey));
        auto value = addButton();
        value->setTitleColor(Qt::black);
        value->titleLabel()->setFont(ui::Font::system(LQOfficialCard::kTextSize));
        // The button serves as a plain display of the value and takes no taps itself.
        value->setUserInteractionEnabled(false);
        m_values.push_back(std::move(value));
    }
}

void LQOfficialNameValueCell::setTitleTimeAndNames(const LQOfficialMessageModel &model)
{
    m_titleLabel->setText(model.title);
    m_timeLabel->setText(model.time);
    // Runs over the labels, not the message's items, so every label is rewritten on reuse and
    // items beyond the last line are not shown.
    for (size_t line = 0; line < m_names.size(); ++line)
        m_names[line]->setText(
            LQOfficialCard::itemText(LQOfficialCard::itemAt(model, int(line)), "name"));
}

qreal LQOfficialNameValueCell::lineY(int line)
{
    return kLinesY + line * LQOfficialCard::kItemLineHeight;
}

void LQOfficialNameValueCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    const qreal x = LQOfficialCard::kTextInset;
    const qreal width = innerWidth();
    m_titleLabel->setFrame(QRectF(x, kNameValueTitleY, width, kLabelHeight));
    m_timeLabel->setFrame(QRectF(x, kNameValueTimeY, width, kLabelHeight));
    for (size_t line = 0; line < m_names.size(); ++line) {
        const qreal y = lineY(int(line));
        m_names[line]->setFrame(QRectF(x, y, kValueX, kLabelHeight));
        m_values[line]->setFrame(
            QRectF(x + kValueX, y, valueWidth(int(line), width - kValueX), kLabelHeight));
    }
}
