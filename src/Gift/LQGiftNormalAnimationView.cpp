/*
 * Creates the views of a gift strip once and places them anew on each layout pass. The constructor
 * sets fixed pictures, fonts and the parent-child order, and layoutSubviews derives the frames
 * from the current bounds. The sender, the gift and the number are filled in by callers through
 * the getters.
 */
#include "LQGiftNormalAnimationView.h"

#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQGiftNumberView.h"
#include "LQNameLevelView.h"
#include "Label.h"

namespace
{
constexpr qreal kNormalViewGiftNameFont = 14;
constexpr qreal kNormalViewGiftWidth = 50;
constexpr qreal kNormalViewGiftGap = 65;
constexpr qreal kNormalViewNumberWidth = 50;
constexpr qreal kNormalViewNumberShare = 0.45;
} // namespace

LQGiftNormalAnimationView::LQGiftNormalAnimationView(const QRectF &frame)
    : ui::View(frame)
{
    m_bgView = std::make_shared<ui::ImageView>(ui::Image::named(QStringLiteral("send_gifts_bg")));
    m_bgView->setClipsToBounds(false); // the count stands out past the strip's end
    m_faceImageView = std::make_shared<ui::ImageView>();
    m_giveImageView
        = std::make_shared<ui::ImageView>(ui::Image::named(QStringLiteral("send_gifts_give")));
    m_giftImageView = std::make_shared<ui::ImageView>();
    for (ui::ImageView *view :
        { m_faceImageView.get(), m_giveImageView.get(), m_giftImageView.get() })
        view->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The count's digit slots take their height when made.
    m_numberView = std::make_shared<LQGiftNumberView>(
        QRectF(0, 0, kNormalViewNumberWidth, frame.height() * kNormalViewNumberShare));
    m_nameLevelView = std::make_shared<LQNameLevelView>();
    m_nameLevelView->setAlignment(LQNameLevelView::Center);
    m_giftNameLabel = std::make_shared<ui::Label>();
    m_giftNameLabel->setNumberOfLines(1);
    m_giftNameLabel->setTextColor(LQColor::colorWithHex(QStringLiteral("#212223")));
    m_giftNameLabel->setFont(ui::Font::system(kNormalViewGiftNameFont));
    m_giftNameLabel->setTextAlignment(Qt::AlignCenter);
    addSubview(m_bgView);
    // The list type is spelled out because the members point to different classes, from which a
    // bare braced list could deduce no common type. The count comes after the gift picture, so it
    // lies above it.
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> { m_faceImageView,
             m_giveImageView, m_giftImageView, m_numberView, m_nameLevelView, m_giftNameLabel })
        m_bgView->addSubview(view);
}

void LQGiftNormalAnimationView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    // The strip comes first, as the rest is measured from it. For bounds of 320 by 70 it is 310 by
    // 60, the face ends at 57, the count starts at 290 and the picture at 225.
    m_bgView->setFrame({ 5, 10, w - 10, h - 10 });
    const qreal bgW = m_bgView->frame().width();
    const qreal bgH = m_bgView->frame().height();
    m_faceImageView->setFrame({ -3, 0, bgH, bgH });
    m_giveImageView->setFrame({ bgH - 10, bgH * 0.6, bgH * 0.5, bgH * 0.5 });
    m_numberView->setFrame({ bgW - 20, 10, kNormalViewNumberWidth, h * kNormalViewNumberShare });
    m_giftImageView->setFrame(
        { m_numberView->frame().x() - kNormalViewGiftGap, -10, kNormalViewGiftWidth, h });
    // The text rows fill what is left between face and picture, 168 points in the same example, so
    // both of those frames must be set by now.
    const qreal faceRight = m_faceImageView->frame().right();
    const qreal textWidth = m_giftImageView->frame().x() - faceRight;
    m_nameLevelView->setFrame({ faceRight, 0, textWidth, bgH / 2 });
    m_giftNameLabel->setFrame({ faceRight, bgH / 2, textWidth, bgH / 2 });
}
