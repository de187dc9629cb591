/*
 * Fills and lays out a card with a title, a time, wrapped content and a nested list of item lines.
 * The static height is worked out from the model before a cell exists, while layoutSubviews
 * measures the text held by the label. Both use measuredHeight with the same text size, so the row
 * height and the frames have to change together.
 */
#include "LQOfficialMultiLineTableViewCell.h"

#include "Font.h"
#include "LQOfficialItemLinesView.h"
#include "Label.h"

#include <cmath>

namespace
{
constexpr qreal kTitleY = 16;
constexpr qreal kTimeY = 42;
constexpr qreal kContentY = 70;
constexpr qreal kItemsGap = 12;
constexpr qreal kLabelHeight = 22;
} // namespace

LQOfficialMultiLineTableViewCell::LQOfficialMultiLineTableViewCell(const QString &reuseIdentifier)
    : LQOfficialCardCell(reuseIdentifier)
{
    m_titleLabel = addLabel(LQOfficialCard::kTitleSize, Qt::black);
    m_timeLabel = addLabel(LQOfficialCard::kSmallSize, LQOfficialCard::kTimeGrey);
    m_contentLabel = addLabel(LQOfficialCard::kTextSize, Qt::black);
    m_contentLabel->setNumberOfLines(0);
    m_contentLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);
    m_tableView
        = std::make_shared<LQOfficialItemLinesView>(LQOfficialItemLinesView::LineStyle::NameValue);
    contentView().addSubview(m_tableView);
}

// The fixed 119 covers the 70 points above the content, the 12 point gap and 37 points under the
// last line. With two items and content 20 high the row is 56 + 119 + 20 = 195, and the list ends
// at 70 + 20 + 12 + 56 = 158.
qreal LQOfficialMultiLineTableViewCell::getHeightWithModel(const LQOfficialMessageModel &model)
{
    const qreal text = LQOfficialCard::measuredHeight(
        model.content, ui::Font::system(LQOfficialCard::kTextSize));
    // Narrowing to float first drops tiny double rounding noise, which ceil would otherwise turn
    // into a whole extra point.
    return std::ceil(
        float(LQOfficialCard::kItemLineHeight * model.items.size() + kFixedHeight + text));
}

void LQOfficialMultiLineTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    m_titleLabel->setText(model.title);
    m_timeLabel->setText(model.time);
    m_contentLabel->setText(model.content);
    m_tableView->setItems(model.items);
    setNeedsLayout();
}

void LQOfficialMultiLineTableViewCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    const qreal x = LQOfficialCard::kTextInset;
    const qreal width = innerWidth();
    m_titleLabel->setFrame(QRectF(x, kTitleY, width, kLabelHeight));
    m_timeLabel->setFrame(QRectF(x, kTimeY, width, kLabelHeight));
    const qreal text
        = LQOfficialCard::measuredHeight(m_contentLabel->text(), m_contentLabel->font());
    m_contentLabel->setFrame(QRectF(x, kContentY, width, text));
    m_tableView->setFrame(QRectF(x, kContentY + text + kItemsGap, width,
        LQOfficialCard::kItemLineHeight * m_tableView->dataSource().size()));
}
