/*
 * Draws a price as a small diamond picture with a number to its right. The constructor fills both
 * children once, and layoutSubviews gives them their frames from the current bounds.
 */
#include "LQChatDiamondCostView.h"

#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "Label.h"

namespace
{
constexpr qreal kDiamondSize = 14;
constexpr qreal kGap = 2;
} // namespace

LQChatDiamondCostView::LQChatDiamondCostView(const QRectF &frame, long diamondCount)
    : View(frame)
{
    m_diamond = std::make_shared<ui::ImageView>(ui::Image::named(QStringLiteral("bar_diamond")));
    addSubview(m_diamond);
    m_count = std::make_shared<ui::Label>();
    m_count->setFont(ui::Font::system(11));
    m_count->setTextColor(LQColor::colorWithHex(QStringLiteral("ff6c8f")));
    m_count->setText(QString::number(diamondCount));
    addSubview(m_count);
}

void LQChatDiamondCostView::layoutSubviews()
{
    const QRectF b = bounds();
    m_diamond->setFrame(QRectF(0, (b.height() - kDiamondSize) / 2, kDiamondSize, kDiamondSize));
    // The number starts at 14 + 2 = 16 and takes the remaining width, so a 60-point view leaves it
    // 44.
    m_count->setFrame(QRectF(kDiamondSize + kGap, 0, b.width() - kDiamondSize - kGap, b.height()));
}
