/*
 * Shows one announcement at a time in a strip and scrolls it out to the left. Notifications reach
 * acceptSocketItem or acceptCycleItem, which refuse an item or pass it to show; show builds the
 * label and starts the wait, startScroll starts the ticks, and step moves the label until it is
 * gone. m_oldPriority holds the number of the item on show from show until the last step, and new
 * items are measured against it. slidableBroadcastPasteToView comes first, since it gives the
 * strip the height that show uses.
 */
#include "LQVevOzevSlidableBroadcast.h"

#include "Font.h"
#include "ImageView.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageModel.h"
#include "Label.h"

namespace
{
constexpr qint64 kFrameMs = 16;
constexpr qreal kIconSide = 16;
constexpr qreal kIconX = 8;
constexpr qreal kFontSize = 13;
const QColor kLineBackground { 0, 0, 0, 90 };
const QString kIcon = QStringLiteral("VevOzev_broadcast_icon");
} // namespace

LQVevOzevSlidableBroadcast::LQVevOzevSlidableBroadcast()
{
    m_messageView = std::make_shared<ui::View>();
    m_messageView->setBackgroundColor(kLineBackground);
    m_messageView->setAlpha(0);
    m_broadcastView = std::make_shared<ui::ImageView>(ui::Image::named(kIcon));
    m_broadcastView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_messageContent = std::make_shared<ui::View>();
    m_messageContent->setClipsToBounds(true);
    m_messageView->addSubview(m_broadcastView);
    m_messageView->addSubview(m_messageContent);
}

LQVevOzevSlidableBroadcast::~LQVevOzevSlidableBroadcast() = default;

void LQVevOzevSlidableBroadcast::slidableBroadcastPasteToView(ui::View &view, const QRectF &frame)
{
    m_messageView->setFrame(frame);
    m_broadcastView->setFrame({ kIconX, (frame.height() - kIconSide) / 2, kIconSide, kIconSide });
    // The text area starts right of the icon, at 8 + 16 + 5 = 29, and clips the label so that it
    // does not slide over the icon.
    const qreal contentX = m_broadcastView->frame().right() + 5;
    m_messageContent->setFrame({ contentX, 0, frame.width() - contentX, frame.height() });
    m_messageView->setAlpha(0);
    m_oldPriority = LQVevOzevBroadcastItem::kNoPriority;
    view.addSubview(m_messageView);
    registerBroadcastNotifaction();
}

void LQVevOzevSlidableBroadcast::registerBroadcastNotifaction()
{
    // Old observers go first, so registering twice does not deliver an item twice.
    m_observer.removeAll();
    m_observer.observe(QStringLiteral("4000"),
        LQSocketMessageCenter::pushesOnly([this](const LQNotification &note) {
            if (const auto frame = note.objectAs<LQSocketMessagePtr>())
                acceptSocketItem(frame->getJsonDict());
        }));
    m_observer.observe(QStringLiteral("CYCLEBROADCAST"), [this](const LQNotification &note) {
        acceptCycleItem(note.object.toMap().value("broadcast").toMap());
    });
}

void LQVevOzevSlidableBroadcast::removeBroadcastNotifaction()
{
    // Only the listening ends; an item already on show still runs to its end.
    m_observer.removeAll();
}

// The item is read into its own record first, so a refused one leaves the one on show untouched.
bool LQVevOzevSlidableBroadcast::acceptSocketItem(const QVariantMap &body)
{
    // An equal priority number passes and a larger one is refused: against 3 on show, 3 replaces
    // it and 4 does not. An empty msgid is never treated as a repeat.
    const auto item = LQVevOzevBroadcastItem::read(body);
    if (!item || (!item->msgid.isEmpty() && item->msgid == m_msgid)
        || item->priority > m_oldPriority)
        return false;
    show(*item);
    // Kept after the item has scrolled out, so the same message is still refused later, until
    // another socket item is shown.
    m_msgid = item->msgid;
    return true;
}

bool LQVevOzevSlidableBroadcast::acceptCycleItem(const QVariantMap &record)
{
    // Cycle items carry no repeat check and leave m_msgid alone, so the same announcement can come
    // round again.
    const auto item = LQVevOzevBroadcastItem::read(record);
    if (!item || item->priority > m_oldPriority)
        return false;
    show(*item);
    return true;
}

void LQVevOzevSlidableBroadcast::show(const LQVevOzevBroadcastItem &item)
{
    // step works on whatever m_textLb holds, so ticks left from the old item would move the new
    // label during its wait.
    m_scroll.cancel();
    if (m_textLb)
        m_textLb->removeFromSuperview();
    ui::TextAttributes base;
    base.font = ui::Font::system(kFontSize);
    base.foregroundColor = QColor(Qt::white);
    ui::AttributedString text(item.message, base);
    for (const auto &run : item.runs) {
        ui::TextAttributes coloured;
        coloured.foregroundColor = run.color;
        // Both ends of a run are inclusive, hence the + 1: first 3 and last 5 colour three
        // characters.
        text.addAttributes(coloured, run.first, run.last - run.first + 1);
    }
    m_textLb = std::make_shared<ui::Label>();
    m_textLb->setAttributedText(text);
    m_textLb->setShadow(Qt::gray, { 0.5, 0.5 });
    m_textLb->sizeToFit();
    m_textLb->setFrame({ 3, 0, m_textLb->frame().width(), m_messageView->frame().height() });
    m_messageContent->addSubview(m_textLb);
    m_messageView->setAlpha(1);
    m_oldPriority = item.priority;
    // The duration grows with the text length: 20 characters take 20 * 190 = 3800 ms.
    m_scrollMs = kMsPerCharacter * item.message.size();
    m_wait = platform::RunLoop::main().after(kWaitMs, [this] { startScroll(); });
}

void LQVevOzevSlidableBroadcast::startScroll()
{
    m_scrollStartMs = platform::RunLoop::main().nowMs();
    m_scroll = platform::RunLoop::main().every(kFrameMs, [this] { step(); });
}

void LQVevOzevSlidableBroadcast::step()
{
    if (!m_textLb)
        return m_scroll.cancel();
    const qreal width = m_textLb->frame().width();
    // Progress comes from the clock, not from counting ticks, so late ticks do not lengthen the
    // run; the cap at 1 stops the label exactly at its end.
    const qreal done = std::min<qreal>(
        1, qreal(platform::RunLoop::main().nowMs() - m_scrollStartMs) / m_scrollMs);
    // From its resting place to its right edge at the left edge of the strip.
    m_textLb->setFrame({ 3 - (width + 3) * done, 0, width, m_textLb->frame().height() });
    if (done < 1)
        return;
    m_scroll.cancel();
    // The finished item's number no longer holds back the next one.
    m_oldPriority = LQVevOzevBroadcastItem::kNoPriority;
    m_messageView->setAlpha(0);
}
