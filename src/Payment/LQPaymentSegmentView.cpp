/*
 * Lays out two half-width tabs over a sliding underline and reports which one was tapped. Both
 * tabs lead to btnclick, which animates the underline and title colours and calls the stored block
 * only afterwards. No selected index is stored; the underline's place and the colours are the only
 * record. The constructor draws the left tab as selected without reporting it.
 */
#include "LQPaymentSegmentView.h"

#include "Button.h"
#include "Font.h"
#include "LQPaymentStyle.h"
#include "Screen.h"
#include "ViewAnimation.h"

namespace
{

constexpr qreal kSegmentHairline = 0.5;
constexpr int kSegmentFontSize = 15;

std::shared_ptr<ui::Button> segmentTab(
    const QRectF &frame, const QString &title, const QColor &color)
{
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(color);
    button->titleLabel()->setFont(ui::Font::system(kSegmentFontSize));
    return button;
}

} // namespace

LQPaymentSegmentView::LQPaymentSegmentView(const QRectF &frame)
    : ui::View(frame)
{
    const qreal w = frame.width();
    const qreal h = frame.height();
    setBackgroundColor(Qt::white);
    // The tabs stop above the underline: in a frame of 375 by 40 each is 187.5 wide and 37 high,
    // and the underline fills y = 37 to 40.
    m_leftBtn = segmentTab(
        QRectF(0, 0, w / 2, h - kLineHeight), QStringLiteral("苹果支付"), LQPaymentStyle::kDark);
    m_rightBtn = segmentTab(
        QRectF(w / 2, 0, w / 2, h - kLineHeight), QStringLiteral("其它支付"), Qt::black);
    auto hairline = std::make_shared<ui::View>(
        QRectF(0, h - kSegmentHairline, ui::Screen::main().bounds().width(), kSegmentHairline));
    hairline->setBackgroundColor(LQPaymentStyle::kHairline);
    m_segLineView = std::make_shared<ui::View>(QRectF(0, h - kLineHeight, w / 2, kLineHeight));
    m_segLineView->setBackgroundColor(LQPaymentStyle::kDark);
    // The underline is added after the hairline so that it lies on top where the two overlap.
    for (const auto &child :
        std::initializer_list<ui::View::Ptr> { m_leftBtn, m_rightBtn, hairline, m_segLineView })
        addSubview(child);
    // The view owns the buttons and they own these handlers, so capturing a shared pointer would
    // form a cycle. weak_from_this would still be empty inside the constructor.
    m_leftBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { btnclick(0); });
    m_rightBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { btnclick(1); });
}

void LQPaymentSegmentView::btnclick(int index)
{
    // Pass 0 or 1: any index but 0 moves the underline right, yet the right title turns dark only
    // for 1.
    const qreal x = index == 0 ? 0 : bounds().width() / 2;
    ui::ViewAnimation::animate(
        kAnimationSec,
        [this, x, index] {
            QRectF line = m_segLineView->frame();
            line.moveLeft(x);
            m_segLineView->setFrame(line);
            m_leftBtn->setTitleColor(index == 0 ? LQPaymentStyle::kDark : QColor(Qt::black));
            m_rightBtn->setTitleColor(index == 1 ? LQPaymentStyle::kDark : QColor(Qt::black));
        },
        [weak = weak_from_this(), index](bool) {
            // The view may be gone when the animation ends, so it is locked again here, and the
            // lock keeps it alive while the block runs. The view must be owned by a shared
            // pointer, or the tap is never reported.
            const auto self = std::static_pointer_cast<LQPaymentSegmentView>(weak.lock());
            if (self && self->m_tabClickBlock)
                self->m_tabClickBlock(index);
        });
}
