/*
 * Measures a text, takes a lane for it and slides a new cell across the view in a linear
 * animation. A lane's top leaves the free list at launch and comes back when the bullet lands, or
 * passes straight to the next bullet when the lanes run out. Landing and recycling can both
 * concern the same bullet, and its superview tells which of them came first.
 */
#include "LQBulletsView.h"

#include "Font.h"
#include "LayerAnimator.h"
#include "TextLayout.h"
#include "ViewAnimation.h"

#include <algorithm>

LQBulletsView::LQBulletsView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::transparent);
}

const std::vector<qreal> &LQBulletsView::yPositionArr()
{
    // A flag marks the lanes as built, because the list is also empty while all lanes are taken. A
    // height of 200 with four lanes gives 156, 112, 68 and 24.
    if (!m_lanesMade) {
        m_lanesMade = true;
        for (int i = 0; i < numberOfLine; ++i)
            m_yPositionArr.push_back(height() - kLaneStepPt * i - kLaneStepPt);
    }
    return m_yPositionArr;
}

void LQBulletsView::launchBulletWithAttrString(const std::optional<ui::AttributedString> &text)
{
    if (!text)
        return;
    ui::AttributedString shown = *text;
    ui::TextAttributes font;
    font.font = ui::Font::system(kFontPt);
    // The font goes both on the text and into the measuring style, so the width is that of the
    // text as shown.
    shown.addAttributes(font, 0, shown.length());
    ui::TextStyle style;
    style.font = *font.font;
    const qreal textWidth = ui::TextLayout(shown, style).exactSize().width();
    const qreal startX = alignment == 0 ? width() : -textWidth;

    qreal top = kLaneStepPt;
    yPositionArr();
    if (!m_yPositionArr.empty() && int(m_bulletCellArr.size()) < numberOfLine) {
        top = m_yPositionArr.front();
        m_yPositionArr.erase(m_yPositionArr.begin());
    } else if (!m_bulletCellArr.empty()) {
        // Every lane busy: the oldest bullet gives its lane to the new one.
        const auto oldest = m_bulletCellArr.front();
        if (oldest->y() != 0)
            top = oldest->y();
        // The bullet leaves its superview before its animations are removed, so a completion that
        // runs from here on does not free the lane.
        oldest->removeFromSuperview();
        std::erase(m_bulletCellArr, oldest);
        ui::LayerAnimator::shared().removeAll(*oldest);
    }

    auto bullet = std::make_shared<LQBulletsCell>(
        QRectF(startX, top, textWidth + LQBulletsCell::kPaddingPt, LQBulletsCell::kHeightPt));
    bullet->setupCellWithAttrString(shown);
    addSubview(bullet);
    m_bulletCellArr.push_back(bullet);

    const qreal endX = alignment == 0 ? -bullet->width() : width();
    const std::weak_ptr<LQBulletsCell> weakBullet = bullet;
    // The completion holds weak references, so a running animation keeps neither the view nor the
    // bullet alive through it.
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    ui::ViewAnimation::animate(
        duration, 0, ui::ViewAnimation::AllowUserInteraction | ui::ViewAnimation::CurveLinear,
        [&] { bullet->setX(endX); },
        [weakSelf, weakBullet](bool) {
            const auto self = std::static_pointer_cast<LQBulletsView>(weakSelf.lock());
            const auto landed = weakBullet.lock();
            if (self && landed)
                self->bulletLanded(landed);
        });
}

void LQBulletsView::bulletLanded(const std::shared_ptr<LQBulletsCell> &bullet)
{
    // A recycled bullet left the layer already; its lane is not freed twice.
    if (bullet->superview()) {
        m_yPositionArr.push_back(bullet->y());
        // Greatest top first keeps the lowest lane at the front, where the next launch takes it.
        std::sort(m_yPositionArr.begin(), m_yPositionArr.end(), std::greater<>());
    }
    bullet->removeFromSuperview();
    std::erase(m_bulletCellArr, bullet);
}
