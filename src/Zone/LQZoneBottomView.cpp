/*
 * Builds a two-button bar whose buttons split the width. Both buttons get the address of the
 * public clickBlock, so the bar holds one block for both. The friend state is only stored, while
 * the like state picks the right button's picture.
 */
#include "LQZoneBottomView.h"

#include "Button.h"

namespace
{
const QColor kBottomLine(0xDD, 0xDD, 0xDD);
} // namespace

LQZoneBottomView::LQZoneBottomView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::white);
    setBorderColor(kBottomLine);
    setBorderWidth(0.5);
    m_leftButton = lqZoneTagButton(Chat, &clickBlock);
    addSubview(m_leftButton);
    m_leftButton->setImage(ui::Image::named(QStringLiteral("zone_home_bottom_chat")));
    m_rightButton = lqZoneTagButton(Follow, &clickBlock);
    addSubview(m_rightButton);
    setIsFriend(false);
    setIsLike(false);
}

void LQZoneBottomView::setIsFriend(bool isFriend)
{
    // The chat picture either way; only the page's action differs.
    m_isFriend = isFriend;
}

// The member starts as false, so without m_likeShown the constructor's setIsLike(false) would
// count as no change and leave the button without a picture.
void LQZoneBottomView::setIsLike(bool isLike)
{
    // The page sets it before every layout: only a change touches the button.
    if (m_likeShown && m_isLike == isLike)
        return;
    m_likeShown = true;
    m_isLike = isLike;
    m_rightButton->setImage(ui::Image::named(isLike ? QStringLiteral("zone_home_bottom_liked")
                                                    : QStringLiteral("zone_home_bottom_like")));
}

void LQZoneBottomView::layoutSubviews()
{
    const qreal half = width() / 2;
    m_leftButton->setFrame(QRectF(0, 0, half, height()));
    m_rightButton->setFrame(QRectF(half, 0, width() - half, height()));
}
