#pragma once

#include "Button.h"
#include "LQLiveActivityModel.h"
#include "RunLoop.h"

#include <functional>

class LQLiveActivityProgressButton;
class LQLiveActivityRedPacketView;

// The older form of the room's activity corner: the activity's picture as
// one button with the progress ring as a button under it; a full ring lays
// the older bag, which this button grabs itself. Nothing in the room makes
// it; its loading starts only from its own timers once loadActivity ran.
class LQLiveActivityButton : public ui::Button
{
public:
    static constexpr qreal kProgressLineWidth = 4;
    static constexpr QSizeF kProgressSize { 60, 100 };
    static constexpr qint64 kDefaultBagSec = 300;
    static inline const QString kProgressPlaceholder = QStringLiteral("live_activity_default");

    LQLiveActivityButton();
    ~LQLiveActivityButton() override;

    void loadActivity();
    void reloadActivityData();
    void reloadProgressActivityData();
    void onClickProgressBtn();
    void showRedPacketWithRepeat(bool repeat);
    // What the bag hands back at a tap, with its state.
    void redPacketClick(int type);
    void cleanActivity();

    // Kept, never called, as in the room's corner.
    std::function<void()> clickHandler;

    const std::shared_ptr<LQLiveActivityModel> &model() const { return m_model; }
    // Made on first use, beside this button in its superview.
    LQLiveActivityProgressButton &progressButton();
    LQLiveActivityRedPacketView *redPacketView() const { return m_redPacketView.get(); }
    const QString &successBid() const { return m_successBid; }
    bool hasCountDown() const { return m_timer.active(); }
    bool hasBagTimer() const { return m_expTimer.active(); }
    qint64 bagTimerMs() const { return m_expTimerMs; }

private:
    using Answer = std::function<void(std::shared_ptr<LQLiveActivityModel>)>;
    // Asks for the room's activity; answer gets the model a reply or a
    // failure makes (none for a failure without a processcode).
    void requestActivity(Answer answer);
    bool showsRing() const;
    void showMissingPoints();
    void showFullRing(bool repeat);

    std::shared_ptr<LQLiveActivityModel> m_model;
    std::shared_ptr<LQLiveActivityProgressButton> m_progressButton;
    std::shared_ptr<LQLiveActivityRedPacketView> m_redPacketView;
    QString m_successBid;
    platform::TimerHandle m_timer;
    platform::TimerHandle m_expTimer;
    qint64 m_expTimerMs = 0;
};
