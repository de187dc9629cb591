/*
 * Fills and lays out the update notice: two wrapped texts above a button whose taps are handed to
 * a block. The row height is worked out from the model, and the frames from the texts the labels
 * hold, both through contentHeight and contHeight. These helpers and the two attributed string
 * builders share the spacing constants, so a changed spacing reaches measuring and drawing alike.
 */
#include "LQOfficialUpdateTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"

#include <cmath>

namespace
{
constexpr qreal kContentSpacing = 3;
constexpr qreal kContSpacing = 5;
constexpr qreal kUpdateTitleY = 16;
constexpr qreal kUpdateTimeY = 42;
constexpr qreal kUpdateContentY = 66;
constexpr qreal kContGap = 8;
constexpr qreal kButtonGap = 12;
constexpr QSizeF kButtonSize { 120, 36 };
constexpr qreal kUpdateLabelHeight = 22;
const QColor kButtonColor { 0xF9, 0xC2, 0x0A };
const QString kButtonTitle = QStringLiteral("立即更新");

// Has to use the same font and spacing as getContentAttributedString; otherwise the text would be
// cut off or leave a gap above the details.
qreal contentHeight(const QString &text)
{
    return LQOfficialCard::measuredHeight(
        text, ui::Font::system(LQOfficialCard::kTextSize), kContentSpacing);
}

// Paired in the same way with getContAttributedString, whose lines are set wider apart.
qreal contHeight(const QString &text)
{
    return LQOfficialCard::measuredHeight(
        text, ui::Font::system(LQOfficialCard::kTextSize), kContSpacing);
}

} // namespace

LQOfficialUpdateTableViewCell::LQOfficialUpdateTableViewCell(const QString &reuseIdentifier)
    : LQOfficialCardCell(reuseIdentifier)
{
    m_titleLabel = addLabel(LQOfficialCard::kTitleSize, Qt::black);
    m_timeLabel = addLabel(LQOfficialCard::kSmallSize, LQOfficialCard::kTimeGrey);
    m_contentLabel = addLabel(LQOfficialCard::kTextSize, Qt::black);
    m_contLabel = addLabel(LQOfficialCard::kTextSize, LQOfficialCard::kValueGrey);
    for (const auto &label : { m_contentLabel, m_contLabel }) {
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    }
    m_updateButton = addButton();
    m_updateButton->setTitle(kButtonTitle);
    m_updateButton->setTitleColor(Qt::white);
    m_updateButton->titleLabel()->setFont(ui::Font::system(LQOfficialCard::kTextSize));
    m_updateButton->setBackgroundColor(kButtonColor);
    // Half of the 36 point height gives a radius of 18, which makes the button's ends full half
    // circles.
    m_updateButton->setCornerRadius(kButtonSize.height() / 2);
    m_updateButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onUpdateButtonAction(); });
}

ui::AttributedString LQOfficialUpdateTableViewCell::getContentAttributedString(const QString &text)
{
    return LQOfficialCard::spacedText(
        text, ui::Font::system(LQOfficialCard::kTextSize), Qt::black, kContentSpacing);
}

ui::AttributedString LQOfficialUpdateTableViewCell::getContAttributedString(const QString &text)
{
    return LQOfficialCard::spacedText(text, ui::Font::system(LQOfficialCard::kTextSize),
        LQOfficialCard::kValueGrey, kContSpacing);
}

// The fixed 159 is 66 above the content, gaps of 8 and 12, the 36 point button and 37 below it.
// With content 40 and details 20 the row is 219; the button starts at 66 + 40 + 8 + 20 + 12 = 146
// and ends at 182. The gaps are kept when a text is empty.
qreal LQOfficialUpdateTableViewCell::getHeightWithModel(const LQOfficialMessageModel &model)
{
    const QString cont = LQOfficialCard::itemText(LQOfficialCard::itemAt(model, 0), "cont");
    return std::ceil(contentHeight(model.content) + contHeight(cont) + kFixedHeight);
}

void LQOfficialUpdateTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    m_titleLabel->setText(model.title);
    m_timeLabel->setText(model.time);
    // Set even when empty: a reused cell must not show the last message's text.
    m_contentLabel->setAttributedText(getContentAttributedString(model.content));
    m_contLabel->setAttributedText(getContAttributedString(
        LQOfficialCard::itemText(LQOfficialCard::itemAt(model, 0), "cont")));
    setNeedsLayout();
}

// Does nothing until an owner has set the block.
void LQOfficialUpdateTableViewCell::onUpdateButtonAction()
{
    if (clickUpdateButtonBlock)
        clickUpdateButtonBlock();
}

void LQOfficialUpdateTableViewCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    const qreal x = LQOfficialCard::kTextInset;
    const qreal width = innerWidth();
    m_titleLabel->setFrame(QRectF(x, kUpdateTitleY, width, kUpdateLabelHeight));
    m_timeLabel->setFrame(QRectF(x, kUpdateTimeY, width, kUpdateLabelHeight));
    // Measured from the labels' own texts, as the model is not kept; setDataWithModel must have
    // run for the heights to match the row.
    const qreal content = contentHeight(m_contentLabel->text());
    const qreal cont = contHeight(m_contLabel->text());
    m_contentLabel->setFrame(QRectF(x, kUpdateContentY, width, content));
    m_contLabel->setFrame(QRectF(x, kUpdateContentY + content + kContGap, width, cont));
    // The x of 0 is temporary: setCenterX below moves the button to the middle of the cell once
    // its width is set.
    m_updateButton->setFrame(
        QRectF(QPointF(0, kUpdateContentY + content + kContGap + cont + kButtonGap), kButtonSize));
    m_updateButton->setCenterX(bounds().width() / 2);
}
