/*
 * Feeds gift events into two lanes and shows the first event of a lane as its bubble. An accepted
 * event is remembered by its message id, appended to a lane and handed to showLane, which returns
 * early while the event has to wait. Bubbles drive the rest through ViewAppearBlock: after the pop
 * the lane is tried again, and on removal the event leaves both the lane and the id table.
 */
#include "LQGiftsControl.h"

#include "LQGiftSendBtn.h"
#include "LQGiftsBubbleView.h"
#include "LQNotificationCenter.h"
#include "Screen.h"
#include "Window.h"

namespace
{
constexpr qreal kGiftsLaneTop = 0.2;
constexpr qreal kGiftsLaneGap = 10;

std::shared_ptr<LQGiftsControl> &giftsControlInstance()
{
    // Held as a shared_ptr because showLane calls shared_from_this, which throws when no
    // shared_ptr owns the controller.
    static std::shared_ptr<LQGiftsControl> instance;
    return instance;
}

bool giftsSameStep(const LQGiftBubbleModel::Ptr &newest, const LQGiftBubbleModel &event)
{
    return newest && newest->fromUID == event.fromUID && newest->gid == event.gid;
}
} // namespace

LQGiftsControl &LQGiftsControl::getInstance()
{
    auto &instance = giftsControlInstance();
    if (!instance)
        instance = std::make_shared<LQGiftsControl>();
    return *instance;
}

void LQGiftsControl::resetInstance()
{
    if (auto &instance = giftsControlInstance()) {
        instance->dismissSelf();
        instance.reset();
    }
}

LQGiftsControl::LQGiftsControl()
{
    initView();
}

void LQGiftsControl::initView()
{
    // These first bubbles are on no window; they let showLane and dismissSelf use a lane's bubble
    // without a null check.
    m_left = { std::make_shared<LQGiftsBubbleView>(laneFrame(Upper)), {} };
    m_right = { std::make_shared<LQGiftsBubbleView>(laneFrame(Lower)), {} };
    m_giftsModelDict.clear();
}

QRectF LQGiftsControl::laneFrame(Lane lane)
{
    // On a screen 800 high the upper lane starts at 160 and the lower one at 160 + 57 + 10 = 227.
    qreal y = kGiftsLaneTop * ui::Screen::main().bounds().height();
    if (lane == Lower)
        y += LQGiftsBubbleView::kHeight + kGiftsLaneGap;
    return { 0, y, LQGiftsBubbleView::kWidth, LQGiftsBubbleView::kHeight };
}

void LQGiftsControl::showGiftsBubbleWithModel(const LQGiftBubbleModel::Ptr &model, bool)
{
    if (LQBaseModel::isNullWithModel(model) || model->numValue() <= 0 || model->msgId.isEmpty()
        || m_giftsModelDict.contains(model->msgId))
        return;
    m_giftsModelDict.insert(model->msgId, model);
    Lane lane;
    // For an empty lane value(-1) gives a null pointer, which giftsSameStep answers with false.
    // With no match the shorter lane is taken, and a tie goes to the upper one.
    if (giftsSameStep(m_left.events.value(m_left.events.size() - 1), *model))
        lane = Upper;
    else if (giftsSameStep(m_right.events.value(m_right.events.size() - 1), *model))
        lane = Lower;
    else
        lane = m_left.events.size() <= m_right.events.size() ? Upper : Lower;
    m_nextIndex = lane;
    state(lane).events << model;
    showLane(lane);
}

void LQGiftsControl::showLeftGiftsBubble()
{
    showLane(Upper);
}

void LQGiftsControl::showRightGiftsBubble()
{
    showLane(Lower);
}

void LQGiftsControl::showLane(Lane lane)
{
    LaneState &shown = state(lane);
    // A lane waits while its bubble is still popping. A single event together with a set dataModel
    // means that this event is already on show.
    if (shown.events.isEmpty() || shown.bubble->isAppearing
        || (shown.events.size() == 1 && shown.bubble->dataModel))
        return;
    // This comes before first() is read: the old bubble's Removed report takes its event off the
    // front.
    shown.bubble->removeViewWithAnimated(false);
    auto bubble = std::make_shared<LQGiftsBubbleView>(laneFrame(lane));
    const auto windows = ui::Window::windows();
    if (!windows.empty())
        windows.front()->addSubview(bubble);
    bubble->dataModel = shown.events.first();
    const auto self = std::static_pointer_cast<LQGiftsControl>(shared_from_this());
    const std::weak_ptr<LQGiftsControl> weakSelf = self;
    // The block is stored in the bubble itself, so capturing a shared_ptr here would keep the
    // bubble alive for ever.
    LQGiftsBubbleView *raw = bubble.get();
    bubble->ViewAppearBlock = [weakSelf, lane, raw](int appearState) {
        const auto control = weakSelf.lock();
        if (!control)
            return;
        if (appearState == LQGiftsBubbleView::Appeared) {
            control->showLane(lane);
            return;
        }
        if (const auto event = raw->dataModel) {
            control->m_giftsModelDict.remove(event->msgId);
            control->state(lane).events.removeOne(event);
        }
    };
    shown.bubble = bubble;
    bubble->showView();
}

void LQGiftsControl::dismissSelf()
{
    for (LaneState *lane : { &m_left, &m_right }) {
        lane->bubble->removeViewWithAnimated(false);
        lane->events.clear();
    }
    if (const auto button = giftsSendView.lock()) {
        button->setIsShow(false);
        button->removeFromSuperview();
    }
    m_giftsModelDict.clear();
    giftView.reset();
    giftsSendView.reset();
}

void LQGiftsControl::dismissSendGiftView()
{
    giftView.reset();
    LQNotificationCenter::sendNotificationWithName(LQGiftSendBtn::kSendFinishNotification);
    if (const auto button = giftsSendView.lock()) {
        button->setIsShow(false);
        button->stopSendAnimation();
        button->removeSendAnimation();
    }
    giftsSendView.reset();
}

void LQGiftsControl::sendMyGiftNotificationWithDelay(const QVariant &userInfo)
{
    // No timer is involved: a controller's first call just raises the flag.
    if (m_shouldShowAni)
        LQNotificationCenter::sendNotificationWithName(
            QStringLiteral("notificationSendGiftByMyself"), userInfo);
    m_shouldShowAni = true;
}
