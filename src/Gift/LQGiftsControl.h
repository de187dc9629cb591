#pragma once

#include "Control.h"
#include "LQGiftBubbleModel.h"

#include <QHash>
#include <QList>
#include <QVariant>

class LQGiftsBubbleView;
class LQGiftSendBtn;
class LQGiftView;

// The older gift display: accepts gift events, drops repeats by message id
// and shows them as bubbles in two lanes, one above the other, on the first
// window. A sender's next step of the same gift joins the lane that shows that
// sender; other events take the shorter lane. An event waiting in a lane
// replaces the bubble on show once its count has popped.
class LQGiftsControl : public ui::Control
{
public:
    enum Lane { Upper = 1, Lower = 2 };

    static LQGiftsControl &getInstance();
    // Tests start from a fresh controller.
    static void resetInstance();

    LQGiftsControl();

    void showGiftsBubbleWithModel(const LQGiftBubbleModel::Ptr &model, bool continuous = false);
    void showLeftGiftsBubble();
    void showRightGiftsBubble();
    // Both bubbles and the combo send button leave at once; everything is forgotten.
    void dismissSelf();
    // Posts "sendFinishNotification" and ends the combo send button.
    void dismissSendGiftView();
    // Posts "notificationSendGiftByMyself" with userInfo, from the second call on.
    void sendMyGiftNotificationWithDelay(const QVariant &userInfo);

    const std::shared_ptr<LQGiftsBubbleView> &leftGiftsBubbleView() const { return m_left.bubble; }
    const std::shared_ptr<LQGiftsBubbleView> &rightGiftsBubbleView() const
    {
        return m_right.bubble;
    }
    const QList<LQGiftBubbleModel::Ptr> &leftGiftsModelArray() const { return m_left.events; }
    const QList<LQGiftBubbleModel::Ptr> &rightGiftsModelArray() const { return m_right.events; }
    const QHash<QString, LQGiftBubbleModel::Ptr> &giftsModelDict() const
    {
        return m_giftsModelDict;
    }
    qint64 nextIndex() const { return m_nextIndex; }
    bool shouldShowAni() const { return m_shouldShowAni; }

    // The gift panel and its combo button this display would end; nothing sets them yet.
    std::weak_ptr<LQGiftView> giftView;
    std::weak_ptr<LQGiftSendBtn> giftsSendView;

private:
    struct LaneState {
        std::shared_ptr<LQGiftsBubbleView> bubble;
        QList<LQGiftBubbleModel::Ptr> events;
    };
    void initView();
    void showLane(Lane lane);
    LaneState &state(Lane lane) { return lane == Upper ? m_left : m_right; }
    static QRectF laneFrame(Lane lane);

    LaneState m_left;
    LaneState m_right;
    QHash<QString, LQGiftBubbleModel::Ptr> m_giftsModelDict;
    qint64 m_nextIndex = Upper;
    bool m_shouldShowAni = false;
};
