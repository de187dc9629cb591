#pragma once

#include "Guard.h"
#include "LQNotificationObserver.h"
#include "LQVevOzevBroadcastItem.h"
#include "RunLoop.h"

#include <QColor>
#include <QRectF>

#include <functional>
#include <memory>

namespace ui
{
class BasicAnimation;
class Label;
class View;
} // namespace ui
class LQVevOzevBottomMessageView;

// The one-line announcement bar: an item waits a second at the left, then
// scrolls out to the left (0.19 s a character) and the line fades. A newer
// item replaces the one on show when its priority number is not larger
// (nothing is queued); a socket item whose msgid was the last one shown is
// dropped. Items come from "4000" pushes and "CYCLEBROADCAST" posts while
// registered; the line on show is published in LQVevOzevBroadcastModel.
//
// Types: 0 the rooms home's strip, 1 flip mode (a new text flips up into the
// line in a second, pushing the old one out), 2 the live room's strip, which
// also posts "BROADCASET_WHOLE_GIFT" (object: the push's whole body) for an
// accepted socket item that carries a gift record ("info").
class LQVevOzevSlidableBroadcast
{
public:
    enum BroadType { Home = 0, Flip = 1, LiveRoom = 2 };
    static constexpr qint64 kWaitMs = 1000;
    static constexpr qint64 kFlipMs = 1000;
    static constexpr qint64 kMsPerCharacter = 190;
    static constexpr qreal kFadeInSec = 0.4;
    static constexpr qreal kScrollFadeSec = 1.0;
    static constexpr qreal kFadeOutSec = 0.5;
    static constexpr qreal kLineHeight = 35;
    static inline const QString kWholeGiftNotification = QStringLiteral("BROADCASET_WHOLE_GIFT");

    LQVevOzevSlidableBroadcast();
    ~LQVevOzevSlidableBroadcast();
    LQVevOzevSlidableBroadcast(const LQVevOzevSlidableBroadcast &) = delete;
    LQVevOzevSlidableBroadcast &operator=(const LQVevOzevSlidableBroadcast &) = delete;

    // Puts the line view (hidden) on view at frame and starts listening.
    void slidableBroadcastPasteToView(ui::View &view, const QRectF &frame);
    void slidableBroadcastPasteToView(ui::View &view, const QRectF &frame, int type);
    void registerBroadcastNotifaction();
    void removeBroadcastNotifaction();

    // What the notifications hand in; true when the item went on show.
    bool changeNextMessageContent(const QVariantMap &body);
    bool changeNextCycleMessageContent(const QVariantMap &record);

    // An invalid colour keeps the line's own.
    void setBackgroundColor(const QColor &color);
    int broadType() const { return m_broadType; }
    qreal fontSize = 13;
    qreal broadcastIconSize = 16;
    // A tap on the line: the room id of the line on show.
    std::function<void(const QString &roomId)> onClickBroadcast;

    std::shared_ptr<ui::View> messageView() const;
    ui::Label *textLb() const { return m_textLb.get(); }
    ui::Label *textLb2() const { return m_textLb2.get(); }
    int oldPriority() const { return m_oldPriority; }
    bool isWaiting() const { return m_wait.active(); }
    // From the end of the wait to the end of the scroll.
    bool isScrolling() const { return m_scrollAdded || m_isFinished; }

private:
    void show(const LQVevOzevBroadcastItem &item);
    void addAnimation();
    void upsidedownText();
    void scrollStarted(const std::shared_ptr<ui::BasicAnimation> &animation);
    void scrollStopped(const std::shared_ptr<ui::BasicAnimation> &animation);
    void onClickBroadcastLine();

    std::shared_ptr<LQVevOzevBottomMessageView> m_messageView;
    std::shared_ptr<ui::Label> m_textLb;
    std::shared_ptr<ui::Label> m_textLb2;
    std::shared_ptr<ui::BasicAnimation> m_anim;
    LQNotificationObserver m_observer;
    platform::TimerHandle m_wait;
    platform::TimerHandle m_flip;
    int m_broadType = Home;
    int m_oldPriority = LQVevOzevBroadcastItem::kNoPriority;
    QString m_msgid;
    // The scroll has started (isFinished), or is added and starts at the next frame.
    bool m_isFinished = false;
    bool m_scrollAdded = false;
    platform::Guard m_guard;
};
