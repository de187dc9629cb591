/*
 * Stretches a background picture under a centred one-line label, and fits the label to the cell
 * again each time a text is set.
 */
#include "LQBulletsCell.h"

namespace
{
constexpr qreal kCapPt = 30;
}

LQBulletsCell::LQBulletsCell(const QRectF &frame)
    : ui::View(frame)
    , m_bgImageView(std::make_shared<ui::ImageView>(bounds()))
    , m_label(std::make_shared<ui::Label>(bounds()))
{
    // The zero top and bottom insets leave only the 30-point left and right ends at their own
    // width.
    m_bgImageView->setImage(ui::Image::named(QStringLiteral("live_bullet_bg"))
                                .resizableImage(ui::EdgeInsets { 0, kCapPt, 0, kCapPt }));
    m_bgImageView->setContentMode(ui::ContentMode::ScaleToFill);
    m_bgImageView->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
    addSubview(m_bgImageView);
    m_label->setNumberOfLines(1);
    m_label->setTextAlignment(Qt::AlignCenter);
    addSubview(m_label);
}

void LQBulletsCell::setupCellWithAttrString(const ui::AttributedString &text)
{
    m_label->setAttributedText(text);
    m_label->setFrame(bounds());
}
