#pragma once

#include "RunLoop.h"

#include <QString>

#include <functional>

// Clock values as texts and stamps, the process-wide throttle, the expiry test
// and the one countdown every on-screen countdown shares. Time comes from
// platform::RunLoop::main(), so tests drive it by hand.
class LQTimeHelper
{
public:
    using Tick = std::function<void(int count)>;
    using Finish = std::function<void()>;

    // A countdown a screen owns: fires at once, then every `frequencySec`;
    // each firing ticks the remaining count (seconds .. 1), below 1 it
    // finishes. A new start replaces the running timer and keeps the
    // remaining count unless `isreset` is set or it ran out. Nothing fires
    // after stop() or once the object is gone, so its callbacks may capture
    // their owner.
    class Countdown
    {
    public:
        void start(int seconds, int frequencySec, bool isreset, Tick current, Finish finish);
        void start(int seconds, Tick current, Finish finish)
        {
            start(seconds, 1, false, std::move(current), std::move(finish));
        }
        // Stops without finishing; the count is forgotten.
        void stop();
        bool isRunning() const { return m_timer.active(); }
        int count() const { return m_count; }

    private:
        void fire();

        int m_count = 0;
        Tick m_current;
        Finish m_finish;
        platform::TimerHandle m_timer;
    };

    // Local time: "yyyy-MM-dd" and "yyyy-MM-dd HH-mm-ss".
    static QString getCurrentDayString();
    static QString getCurrentTimeString();
    // Milliseconds since 1970 (UTC).
    static qint64 getTimeStampNumber();
    static QString getTimeStampString();

    // Yes when at least `seconds` passed since the throttle last said yes
    // (always yes the first time); one throttle for the whole process.
    static bool isTimeIntervalWithSeconds(double seconds);
    // Yes when a 13-digit millisecond stamp is at least `minutes` old; a bad
    // stamp is logged and answers no.
    static bool isExpiredWithTimeStamp(const QString &stamp, quint32 minutes);

    // The process-wide Countdown. A new start silences the previous
    // starter's callbacks, so screens own a Countdown of their own instead.
    // Callbacks that outlive their screen should capture a weak_ptr.
    static void startCountdownWithTime(
        int seconds, int frequencySec, bool isreset, Tick current, Finish finish);
    static void startCountdownWithTime(int seconds, int frequencySec, Tick current, Finish finish)
    {
        startCountdownWithTime(seconds, frequencySec, false, std::move(current), std::move(finish));
    }
    static void startCountdownWithTime(int seconds, bool isreset, Tick current, Finish finish)
    {
        startCountdownWithTime(seconds, 1, isreset, std::move(current), std::move(finish));
    }
    static void startCountdownWithTime(int seconds, Tick current, Finish finish)
    {
        startCountdownWithTime(seconds, 1, false, std::move(current), std::move(finish));
    }

    // Stops the countdown (without finishing it) and forgets the throttle (tests, sign-out).
    static void reset();
};
