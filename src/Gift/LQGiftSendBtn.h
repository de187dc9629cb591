#pragma once

#include "Image.h"
#include "RunLoop.h"
#include "View.h"

#include <functional>

namespace ui
{
class ImageView;
}

// The combo send button of the gift panel's room mode: a 120-point round
// button in the sheet's bottom-right corner with a three-second countdown (a
// ring that empties once a second and a digit 3, 2, 1). Each tap, at most one
// per 0.1 s, raises the combo count, restarts the countdown and tells the
// owner 1; when the countdown runs out (3.35 s after the last start) the view
// leaves the screen, posts "sendFinishNotification" and tells the owner -1.
// It takes every touch that lands on it, so the sheet under it is out of reach.
class LQGiftSendBtn : public ui::View
{
public:
    static constexpr qreal kButtonSize = 120;
    static constexpr qreal kMargin = 10;
    static constexpr qint64 kThrottleMs = 100;
    static constexpr qint64 kDelayMs = 300;
    static constexpr qint64 kTickMs = 50;
    static constexpr qint64 kEndTime = 300; // hundredths of a second
    static constexpr qint64 kTickStep = 5;
    static inline const QString kSendFinishNotification = QStringLiteral("sendFinishNotification");

    explicit LQGiftSendBtn(const QRectF &frame = {});

    void startSendAnimation();
    void stopSendAnimation();
    void restartSendAnimation();
    // Off the screen, timers ended, "sendFinishNotification" posted; the owner is not told.
    void removeSendAnimation();
    // The round button's tap.
    void onClickSendBtn();
    // rate 0 to 95: the hidden wedge, running clockwise from twelve o'clock.
    void cutAniViewWithRate(qint64 rate);

    static ui::Image imageWithType(int type);

    std::function<void(qint64 type)> actionBlock;
    qint64 count = 1;
    bool isShow() const { return m_isShow; }
    void setIsShow(bool show) { m_isShow = show; }
    qint64 currentTime() const { return m_currentTime; }
    bool isTicking() const { return m_animationTimer.active(); }

    ui::ImageView *bgView() const { return m_bgView.get(); }
    ui::ImageView *aniView() const { return m_aniView.get(); }
    ui::ImageView *timeImageView() const { return m_timeImageView.get(); }

    void touchesBegan(const ui::TouchSet &, const ui::Event &) override { }
    void touchesMoved(const ui::TouchSet &, const ui::Event &) override { }
    void touchesEnded(const ui::TouchSet &, const ui::Event &) override { }

private:
    void initUI();
    void startScaleAnimation();
    void delayToFireTimer();
    void timeFunctionShowAnimation();

    std::shared_ptr<ui::ImageView> m_bgView;
    std::shared_ptr<ui::ImageView> m_aniView;
    std::shared_ptr<ui::ImageView> m_timeImageView;
    bool m_isShow = false;
    qint64 m_currentTime = 0;
    platform::TimerHandle m_animationTimer;
    platform::TimerHandle m_delayTimer;
    platform::TimerHandle m_speedTimer;
};
