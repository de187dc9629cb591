#pragma once

#include "LQNotificationObserver.h"
#include "LQVevOzevBroadcastItem.h"
#include "RunLoop.h"
#include "View.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// The one-line announcement strip: an item waits a second, then scrolls out
// to the left (0.19 s a character) and the strip fades. A newer item replaces
// the one on show when its priority number is not larger; a socket item whose
// msgid was the last one shown is dropped. Items come from "4000" pushes and
// from the rooms home's "CYCLEBROADCAST" posts while registered.
class LQVevOzevSlidableBroadcast
{
public:
    static constexpr qint64 kWaitMs = 1000;
    static constexpr qint64 kMsPerCharacter = 190;
    static constexpr qreal kLineHeight = 35;

    LQVevOzevSlidableBroadcast();
    ~LQVevOzevSlidableBroadcast();

    // Puts the line view on view at frame and starts listening.
    void slidableBroadcastPasteToView(ui::View &view, const QRectF &frame);
    void registerBroadcastNotifaction();
    void removeBroadcastNotifaction();

    // What the notifications hand in; true when the item went on show.
    bool acceptSocketItem(const QVariantMap &body);
    bool acceptCycleItem(const QVariantMap &record);

    const std::shared_ptr<ui::View> &messageView() const { return m_messageView; }
    ui::Label *textLb() const { return m_textLb.get(); }
    int oldPriority() const { return m_oldPriority; }
    bool isScrolling() const { return m_scroll.active(); }

private:
    void show(const LQVevOzevBroadcastItem &item);
    void startScroll();
    void step();

    std::shared_ptr<ui::View> m_messageView;
    std::shared_ptr<ui::ImageView> m_broadcastView;
    std::shared_ptr<ui::View> m_messageContent;
    std::shared_ptr<ui::Label> m_textLb;
    LQNotificationObserver m_observer;
    platform::TimerHandle m_wait;
    platform::TimerHandle m_scroll;
    qint64 m_scrollStartMs = 0;
    qint64 m_scrollMs = 0;
    int m_oldPriority = LQVevOzevBroadcastItem::kNoPriority;
    QString m_msgid;
};
