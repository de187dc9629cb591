#pragma once

#include "Guard.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <memory>

// Brings the configuration's pictures (level icons, banners, share pictures)
// into the image loader's caches when their lists arrive, so the screens
// that show them find them there. Each address is asked once per run, at low
// priority and a few at a time, and only on a later turn of the run loop:
// a list of thousands never holds up the refresh that handed it over. Only
// http(s) addresses on the service's own picture hosts are asked; a picture
// that fails is simply not cached. Main thread only.
class LQConfigPicturePreload
{
public:
    static constexpr int kMaxInFlight = 4;

    static LQConfigPicturePreload &shared();
    // A fresh instance (tests).
    static void resetShared();

    // Image keys on the image server ("image-base").
    void preload(const QStringList &keys);
    // Whether an address is one the preload may ask.
    static bool isPreloadable(const QUrl &url);

    int waitingCount() const { return int(m_queue.size()) + m_inFlight; }
    int inFlightCount() const { return m_inFlight; }
    int askedCount() const { return int(m_asked.size()); }

private:
    void startNext();
    void scheduleNext();

    QSet<QUrl> m_asked;
    QList<QUrl> m_queue;
    int m_inFlight = 0;
    bool m_scheduled = false;
    platform::Guard m_guard;
};
