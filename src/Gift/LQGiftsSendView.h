#pragma once

#include "RunLoop.h"
#include "View.h"

#include <functional>

namespace ui
{
class Control;
class ImageView;
} // namespace ui

// The older send button: two looping frame animations under a button. Each
// tap inside restarts it and reports 1; left alone for 3.0 s after its last
// start it posts "sendFinishNotification", leaves and reports -1. A stop
// reports 0.
class LQGiftsSendView : public ui::View
{
public:
    static constexpr int kFrames = 12;
    static constexpr qint64 kLoopMs = 3000;
    static constexpr qint64 kEndMs = 3000;
    enum Action { Finished = -1, Stopped = 0, Tapped = 1 };

    explicit LQGiftsSendView(const QRectF &frame = {});

    void startAnimating();
    void stopAnimating();
    void restartAnimating();
    void removeView();

    void onButtonTouchDown();
    void onButtonTouchUpInside();
    void onButtonTouchUpOutside();

    std::function<void(int action)> actionBlock;
    bool isShow = false;

    ui::ImageView &highlightImageView() const { return *m_highlightImageView; }
    ui::ImageView &sendImageView() const { return *m_sendImageView; }
    ui::Control &button() const { return *m_button; }
    bool isEnding() const { return m_endTimer.active(); }

    void layoutSubviews() override;

private:
    void setAnimationImages();
    void report(int action);

    std::shared_ptr<ui::ImageView> m_highlightImageView;
    std::shared_ptr<ui::ImageView> m_sendImageView;
    std::shared_ptr<ui::Control> m_button;
    platform::TimerHandle m_endTimer;
};
