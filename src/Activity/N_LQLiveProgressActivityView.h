#pragma once

#include "LQActivityRingView.h"
#include "N_LQLiveProgressActivityModel.h"
#include "RunLoop.h"

#include <functional>
#include <memory>

class N_LQRedPacketView;

// The room's progress ring filled with the room's points; once full a red
// bag is laid over the room overlay. A tap runs clickHandler.
class N_LQLiveProgressActivityView : public LQActivityRingView
{
public:
    static constexpr qint64 kDefaultBagSec = 300;

    explicit N_LQLiveProgressActivityView(
        const QRectF &frame, qreal progressLineWidth = kDefaultLineWidth);
    ~N_LQLiveProgressActivityView() override;

    // A reply's state (none clears the ring); tip: toast the missing points.
    void setupProgressActivityWithModel(
        std::shared_ptr<N_LQLiveProgressActivityModel> model, bool shouldShowTip);
    // A pushed state: only the counters change.
    void updateWithModel(const std::shared_ptr<N_LQLiveProgressActivityModel> &model);
    void showRedPacketWithRepeat(bool repeat);
    void atRedPacketTimeOut();
    void cleanProgressActivity();
    void cleanRedPacketView();
    void onTapProgressActivityView();

    std::function<void()> clickHandler;
    std::function<void()> redPacketTimeOutHander;
    // Where bags are laid (the room overlay), held weakly.
    void setRedPacketBGView(std::weak_ptr<ui::View> view) { m_redPacketBGView = std::move(view); }

    const std::shared_ptr<N_LQLiveProgressActivityModel> &model() const { return m_model; }
    N_LQRedPacketView *redPacketView() const { return m_redPacketView.get(); }
    bool hasRedPacketTimer() const { return m_timer.active(); }
    qint64 redPacketTimerMs() const { return m_timerMs; }

private:
    void initUI();
    void showFilling(bool shouldShowTip);
    void showFull(bool repeat);

    std::shared_ptr<N_LQLiveProgressActivityModel> m_model;
    std::shared_ptr<N_LQRedPacketView> m_redPacketView;
    std::weak_ptr<ui::View> m_redPacketBGView;
    platform::TimerHandle m_timer;
    qint64 m_timerMs = 0;
};
