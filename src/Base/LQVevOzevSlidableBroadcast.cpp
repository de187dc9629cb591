#include "LQVevOzevSlidableBroadcast.h"

#include "BasicAnimation.h"
#include "Font.h"
#include "LQNotificationCenter.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageModel.h"
#include "LQVevOzevBottomMessageView.h"
#include "LQVevOzevBroadcastModel.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"
#include "ViewAnimation.h"

#include <cmath>

namespace
{
constexpr qreal kTextX = 3;
const QString kScrollKey = QStringLiteral("scroll");

LQVevOzevBroadcastModel &record()
{
    return LQVevOzevBroadcastModel::shareBroadcast();
}

// A linear scroll that steps by whole device pixels, so the line is drawn
// from its kept picture one to one instead of laid out and shadowed anew
// at every sub-pixel place. It ends exactly where it was sent.
class WholePixelScroll : public ui::BasicAnimation
{
public:
    WholePixelScroll(qreal from, qreal to)
        : ui::BasicAnimation(QStringLiteral("position.x"))
        , m_steps(std::abs(to - from) * ui::Screen::main().scale())
    {
        fromValue = from;
        toValue = to;
    }

protected:
    qreal progressAt(qreal fraction, qreal) const override
    {
        if (fraction >= 1 || m_steps < 1)
            return fraction;
        return std::floor(fraction * m_steps) / m_steps;
    }

private:
    qreal m_steps;
};
} // namespace

LQVevOzevSlidableBroadcast::LQVevOzevSlidableBroadcast()
    : m_messageView(std::make_shared<LQVevOzevBottomMessageView>())
{
    m_messageView->setAlpha(0);
}

LQVevOzevSlidableBroadcast::~LQVevOzevSlidableBroadcast()
{
    m_guard.end();
    if (m_textLb)
        ui::LayerAnimator::shared().removeAll(*m_textLb);
}

std::shared_ptr<ui::View> LQVevOzevSlidableBroadcast::messageView() const
{
    return m_messageView;
}

void LQVevOzevSlidableBroadcast::slidableBroadcastPasteToView(ui::View &view, const QRectF &frame)
{
    m_broadType = Home;
    m_messageView->removeFromSuperview();
    m_messageView = std::make_shared<LQVevOzevBottomMessageView>();
    m_messageView->setUserInteractionEnabled(true);
    m_messageView->setAutoresizingMask(ui::View::AutoresizingNone);
    m_messageView->setFrame(frame);
    m_messageView->userName().setText({});
    m_messageView->setAlpha(0);
    m_oldPriority = LQVevOzevBroadcastItem::kNoPriority;
    m_textLb.reset();
    m_textLb2.reset();
    m_messageView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        m_guard.bind([this](ui::GestureRecognizer &) { onClickBroadcastLine(); })));
    view.addSubview(m_messageView);
    registerBroadcastNotifaction();
}

void LQVevOzevSlidableBroadcast::slidableBroadcastPasteToView(
    ui::View &view, const QRectF &frame, int type)
{
    slidableBroadcastPasteToView(view, frame);
    m_broadType = type;
}

void LQVevOzevSlidableBroadcast::setBackgroundColor(const QColor &color)
{
    if (color.isValid())
        m_messageView->setBackgroundColor(color);
}

void LQVevOzevSlidableBroadcast::registerBroadcastNotifaction()
{
    m_observer.removeAll();
    m_observer.observe(QStringLiteral("4000"),
        LQSocketMessageCenter::pushesOnly([this](const LQNotification &note) {
            if (const auto frame = note.objectAs<LQSocketMessagePtr>())
                changeNextMessageContent(frame->getJsonDict());
        }));
    m_observer.observe(QStringLiteral("CYCLEBROADCAST"), [this](const LQNotification &note) {
        changeNextCycleMessageContent(note.object.toMap().value("broadcast").toMap());
    });
}

void LQVevOzevSlidableBroadcast::removeBroadcastNotifaction()
{
    m_observer.removeAll();
}

// The item is read on its own first: a refused one leaves the line on show,
// and the shared record, as they were.
bool LQVevOzevSlidableBroadcast::changeNextMessageContent(const QVariantMap &body)
{
    const auto item = LQVevOzevBroadcastItem::read(body);
    if (!item || (!item->msgid.isEmpty() && item->msgid == m_msgid)
        || item->priority > m_oldPriority)
        return false;
    show(*item);
    m_msgid = item->msgid;
    if (item->hasInfo && m_broadType == LiveRoom)
        LQNotificationCenter::sendNotificationWithName(kWholeGiftNotification, body);
    return true;
}

bool LQVevOzevSlidableBroadcast::changeNextCycleMessageContent(const QVariantMap &record)
{
    const auto item = LQVevOzevBroadcastItem::read(record);
    if (!item || item->priority > m_oldPriority)
        return false;
    show(*item);
    return true;
}

void LQVevOzevSlidableBroadcast::show(const LQVevOzevBroadcastItem &item)
{
    record().take(item);
    m_oldPriority = item.priority;
    m_isFinished = false;
    m_scrollAdded = false;
    const auto lineView = m_messageView;
    ui::ViewAnimation::animate(kFadeInSec, [lineView] { lineView->setAlpha(1); });
    ui::View &content = m_messageView->messageContent();
    if (m_broadType != Flip) {
        m_textLb.reset();
        for (const auto &label : std::vector<ui::View::Ptr>(content.subviews()))
            label->removeFromSuperview();
    } else {
        // Only the line on show and the one about to flip in are ever seen again.
        for (const auto &label : std::vector<ui::View::Ptr>(content.subviews()))
            if (label != m_textLb && label != m_textLb2)
                label->removeFromSuperview();
    }
    if (m_textLb2)
        m_textLb2->setAlpha(1);

    const qreal lineHeight = m_messageView->bounds().height();
    ui::TextAttributes base;
    base.font = ui::Font::system(fontSize);
    base.foregroundColor = QColor(Qt::white);
    ui::AttributedString text(item.message, base);
    for (const auto &run : item.runs) {
        ui::TextAttributes coloured;
        coloured.foregroundColor = run.color;
        text.addAttributes(coloured, run.first, run.last - run.first + 1);
    }
    auto label = std::make_shared<ui::Label>(
        QRectF(kTextX, m_broadType == Flip ? lineHeight : 0, 100, 100));
    label->setAttributedText(text);
    label->setShadow(Qt::gray, { 0.5, 0.5 });
    // Only its place changes while it scrolls: drawn from a kept picture
    // (a flip moves it by parts of a pixel, so it is drawn as it goes).
    label->setShouldRasterize(m_broadType != Flip);
    label->sizeToFit();
    label->setFrame({ kTextX, label->y(), label->width(), lineHeight });
    m_messageView->setBroadcastIconHeight(broadcastIconSize);
    m_textLb = label;
    content.addSubview(label);

    if (m_broadType == Flip)
        m_flip = platform::RunLoop::main().after(kFlipMs, [this] { upsidedownText(); });
    // A newer item within the second starts the wait again.
    m_wait = platform::RunLoop::main().after(kWaitMs, [this] { addAnimation(); });
}

// Scrolls the label until its right edge meets the left edge of the line.
void LQVevOzevSlidableBroadcast::addAnimation()
{
    if (!m_textLb)
        return;
    auto scroll = std::make_shared<WholePixelScroll>(
        m_textLb->frame().center().x(), -m_textLb->width() / 2);
    scroll->durationSec = kMsPerCharacter / 1000.0 * m_textLb->text().size();
    scroll->timingFunction = ui::TimingFunction::linear();
    scroll->fillMode = ui::Animation::FillMode::Forwards;
    scroll->removedOnCompletion = false;
    const std::weak_ptr<ui::BasicAnimation> weak = scroll;
    scroll->didStart = m_guard.bind([this, weak] { scrollStarted(weak.lock()); });
    scroll->didStop = m_guard.bind([this, weak](bool) { scrollStopped(weak.lock()); });
    m_anim = scroll;
    m_scrollAdded = true;
    ui::LayerAnimator::shared().add(*m_textLb, scroll, kScrollKey);
    record().message = QString();
}

void LQVevOzevSlidableBroadcast::scrollStarted(const std::shared_ptr<ui::BasicAnimation> &animation)
{
    m_anim = animation;
    const auto lineView = m_messageView;
    ui::ViewAnimation::animate(kScrollFadeSec, [lineView] { lineView->setAlpha(1); });
    m_isFinished = true;
    m_scrollAdded = false;
}

// A scroll ended, or its label went with a newer item. Only the current
// scroll, with no line waiting, frees the bar.
void LQVevOzevSlidableBroadcast::scrollStopped(const std::shared_ptr<ui::BasicAnimation> &animation)
{
    if (!animation || animation != m_anim || !isScrolling() || m_wait.active())
        return;
    m_isFinished = false;
    m_scrollAdded = false;
    m_oldPriority = LQVevOzevBroadcastItem::kNoPriority;
    const auto lineView = m_messageView;
    ui::ViewAnimation::animate(kFadeOutSec, [lineView] { lineView->setAlpha(0); });
}

void LQVevOzevSlidableBroadcast::upsidedownText()
{
    const qreal lineHeight = m_messageView->bounds().height();
    const auto leaving = m_textLb2;
    const auto arriving = m_textLb;
    ui::ViewAnimation::animate(kFlipMs / 1000.0, [leaving, arriving, lineHeight] {
        if (leaving) {
            leaving->setY(leaving->y() - lineHeight);
            leaving->setAlpha(0);
        }
        if (arriving)
            arriving->setY(arriving->y() - lineHeight);
    });
    m_textLb2 = m_textLb;
}

void LQVevOzevSlidableBroadcast::onClickBroadcastLine()
{
    const QString roomId = record().roomId;
    if (!roomId.isEmpty() && onClickBroadcast)
        onClickBroadcast(roomId);
}
