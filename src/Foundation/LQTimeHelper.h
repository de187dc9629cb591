#pragma once

#include <QString>

#include <functional>

// Clock values as texts and stamps, the process-wide throttle, the expiry test
// and the one countdown every on-screen countdown shares. Time comes from
// platform::RunLoop::main(), so tests drive it by hand.
class LQTimeHelper {
public:
    using Tick = std::function<void(int count)>;
    using Finish = std::function<void()>;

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

    // The shared countdown: fires at once, then every `frequencySec`; each
    // firing ticks the count and counts down, and below 1 it finishes. A new
    // start replaces the running timer (its callbacks are never called again)
    // and keeps the remaining count unless `isreset` is set or it ran out.
    // Callbacks that outlive their screen should capture a weak_ptr.
    static void startCountdownWithTime(int seconds, int frequencySec, bool isreset, Tick current, Finish finish);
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
