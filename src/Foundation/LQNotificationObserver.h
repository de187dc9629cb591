#pragma once

#include "LQNotificationCenter.h"

// Kept by the owner of notification callbacks (usually as a member declared
// after what the callbacks use): its observations end when it is destroyed,
// so a callback capturing its owner's `this` is never called after the owner.
class LQNotificationObserver
{
public:
    LQNotificationObserver() = default;
    ~LQNotificationObserver() { removeAll(); }
    LQNotificationObserver(const LQNotificationObserver &) = delete;
    LQNotificationObserver &operator=(const LQNotificationObserver &) = delete;

    void observe(const QString &name, LQNotificationCenter::Handler handler)
    {
        LQNotificationCenter::addNotificationWithObserver(this, name, std::move(handler));
    }
    void removeAll() { LQNotificationCenter::removeNotificationWithObserver(this); }
};
