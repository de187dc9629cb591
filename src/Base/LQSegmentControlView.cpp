/*
 * Builds a row of title buttons, places them centred and moves an underline to the chosen one. The
 * constructor that takes items runs buildItems and then lay_outSubviews, in that order, because
 * the layout needs the measured button widths and their sum. Taps and setSelectedItem both end in
 * selectItem, which uses the button's tag as item index, swaps the selected state, starts the
 * slide and the bounce, and then calls SELECTITEMBLOCK.
 */
#include "LQSegmentControlView.h"

#include "Button.h"
#include "Font.h"
#include "KeyframeAnimation.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "ViewAnimation.h"

namespace
{
// Only the height lasts: once there are items, lay_outSubviews replaces the width with the first
// button's width less the inset on both sides, 36 for a button 40 wide.
constexpr QSizeF kUnderLineSize { 30, 3 };
constexpr qreal kUnderLineInset = 2; // on each side of the item
constexpr qreal kRightButtonMargin = 5;
constexpr qreal kSlideSec = 0.2;
constexpr qreal kSpringSlideSec = 0.5;
constexpr qreal kSpringDamping = 0.3;
constexpr qreal kBounceSec = 1.0;
const QColor kUnderLineColor(0xf9, 0xc2, 0x0a);
const QColor kSelectedTitleColor(0x21, 0x22, 0x23);
} // namespace

LQSegmentControlView::LQSegmentControlView(const QRectF &frame)
    : View(frame)
{
    setBackgroundColor(Qt::white);
    m_underLine = std::make_shared<ui::View>(QRectF(QPointF(), kUnderLineSize));
    m_underLine->setBackgroundColor(kUnderLineColor);
}

LQSegmentControlView::LQSegmentControlView(const QRectF &frame, const QStringList &items)
    : LQSegmentControlView(frame)
{
    m_items = items;
    buildItems();
    lay_outSubviews();
}

void LQSegmentControlView::setItemTitleColor(const QColor &color, unsigned state)
{
    for (const auto &button : m_itemBtns)
        button->setTitleColor(color, state);
}

void LQSegmentControlView::buildItems()
{
    setAutoresizesSubviews(false);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        auto button = ui::Button::create(ui::Button::Type::Custom);
        button->setTag(int(i));
        button->setTitle(m_items[i], ui::Control::Normal);
        // Measured in the font it is drawn in, or the title does not fit.
        button->titleLabel()->setFont(ui::Font::system(m_fontSize));
        button->sizeToFit();
        m_btnTotalLength += button->frame().width();
        button->setTitleColor(Qt::black, ui::Control::Normal);
        button->setTitleColor(kSelectedTitleColor, ui::Control::Selected);
        button->addTarget(ui::Control::TouchUpInside,
            [this](ui::Control &sender) { selectItem(static_cast<ui::Button *>(&sender)); });
        m_itemBtns.push_back(button);
        addSubview(button);
        addSubview(m_underLine); // keeps the underline above the buttons
    }
    if (!m_itemBtns.empty()) {
        // The first item is marked selected directly, so neither the callback nor an animation
        // runs.
        m_lastBtn = m_itemBtns.front().get();
        m_lastBtn->setSelected(true);
    }
}

void LQSegmentControlView::lay_outSubviews()
{
    const qreal w = bounds().width(), h = bounds().height();
    const qsizetype n = qsizetype(m_itemBtns.size());
    // Left edge of the first button. With width 320, buttons of 40, 60 and 50 and a space of 9 it
    // is 160 - 75 - 9 = 76. The loop below then uses m_btnX as a cursor, 76, 125, 194, and leaves
    // it at 253, so the underline must be placed before it.
    m_btnX = w / 2 - m_btnTotalLength / 2 - qreal(n - 1) * m_space / 2;
    QRectF line = m_underLine->frame();
    line.moveTop(h - line.height());
    line.moveLeft(m_btnX + kUnderLineInset);
    if (n > 0)
        line.setWidth(m_itemBtns.front()->frame().width() - 2 * kUnderLineInset);
    m_underLine->setFrame(line);
    for (const auto &button : m_itemBtns) {
        QRectF f = button->frame();
        f.moveLeft(m_btnX);
        f.moveTop(h / 2 - f.height() / 2);
        button->setFrame(f);
        m_btnX += f.width() + m_space;
    }
}

ui::Button &LQSegmentControlView::rightBtn()
{
    if (!m_rightBtn)
        m_rightBtn = ui::Button::create(ui::Button::Type::Custom);
    return *m_rightBtn;
}

void LQSegmentControlView::setRightButtonImage(const ui::Image &image)
{
    ui::Button &button = rightBtn();
    // Tests the superview rather than null, since rightBtn() may already have made the button
    // without adding it. While the button stays in this view, later calls change just the image
    // and add no second tap handler.
    if (button.superview() != this) {
        const qreal w = bounds().width(), h = bounds().height();
        button.setFrame(QRectF(w - h - kRightButtonMargin, 0, h, h));
        addSubview(m_rightBtn);
        button.setTag(int(kRightButtonIndex));
        button.addTarget(ui::Control::TouchUpInside,
            [this](ui::Control &sender) { selectItem(static_cast<ui::Button *>(&sender)); });
    }
    button.setImage(image, ui::Control::Normal);
}

void LQSegmentControlView::setSelectedItem(qint64 index)
{
    if (index < 0 || index >= qint64(m_itemBtns.size()))
        return;
    selectItem(m_itemBtns[size_t(index)].get());
}

void LQSegmentControlView::selectItem(ui::Button *button)
{
    if (!button)
        return;
    // The tag tells the image button from the items, whose tags are their indices, so item indices
    // must stay below 55.
    if (button->tag() != kRightButtonIndex) {
        // Cleared before the new one is set, so choosing the same item again leaves it selected.
        if (m_lastBtn)
            m_lastBtn->setSelected(false);
        button->setSelected(true);
        m_lastBtn = button;
        const auto index = size_t(button->tag());
        if (index < m_itemBtns.size())
            slideUnderLine(m_itemBtns[index]->center().x());
        addAnimationShakeToView(button);
    }
    if (SELECTITEMBLOCK)
        SELECTITEMBLOCK(button->tag());
}

void LQSegmentControlView::slideUnderLine(qreal centerX)
{
    // The closure holds its own shared pointer, so the underline lives at least as long as the
    // closure does.
    auto line = m_underLine;
    const auto move = [line, centerX] { line->setCenter(QPointF(centerX, line->center().y())); };
    if (m_isAnimatedSlide)
        ui::ViewAnimation::animateWithSpring(
            kSpringSlideSec, 0, kSpringDamping, 0, ui::ViewAnimation::CurveLinear, move);
    else
        ui::ViewAnimation::animate(kSlideSec, move);
}

void LQSegmentControlView::addAnimationShakeToView(ui::View *view)
{
    if (!view)
        return;
    auto bounce = std::make_shared<ui::KeyframeAnimation>("transform.scale");
    // Factors of the normal size; the last is 1.0, so the bounce ends at the size it had.
    bounce->values = { 1.05, 1.1, 0.9, 1.175, 0.925, 1.05, 0.95, 1.025, 0.975, 1.01, 0.99, 1.0 };
    bounce->durationSec = kBounceSec;
    bounce->timingFunction = ui::TimingFunction::named(ui::TimingFunction::Name::EaseOut);
    bounce->repeatCount = 1;
    ui::LayerAnimator::shared().add(*view, bounce);
}
