/*
 * Gives the overlay tests a common starting state, a clock measured from the start of each test,
 * and short ways to build and read room users. SetUp replaces the users manager and stores "me" as
 * the signed-in user before it notes the start time. Tests feed maps from user() to the manager
 * and read the result back through order().
 */
#pragma once

#include "BaseScreenTestSupport.h"
#include "LQRoomUsersManager.h"
#include "LQUserInfosModel.h"
#include "RunLoop.h"
#include "Snapshot.h"

#include <QVariantMap>

namespace overlaytest
{

// A key window, a signed-in user "me" and a fresh users manager.
class OverlayTest : public basetest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        LQRoomUsersManager::resetDefaultHelper();
        auto me = std::make_shared<LQUserInfosModel>();
        me->uid = QStringLiteral("me");
        me->nickname = QStringLiteral("我自己");
        me->face = QStringLiteral("face/me.png");
        LQCacheDataShare::shareStore()->setUserDetailInfo(me);
        m_startMs = platform::RunLoop::main().nowMs();
    }
    void TearDown() override
    {
        // The manager and the cache are shared by the whole process, so both are reset before the
        // base class tears down.
        LQRoomUsersManager::resetDefaultHelper();
        LQCacheDataShare::resetShareStore();
        ScreenTest::TearDown();
    }
    // Moves the hand clock to ms after the test's start and draws a frame there.
    void at(qint64 ms)
    {
        const qint64 now = platform::RunLoop::main().nowMs();
        // The clock only goes forward: at(500) after 200 ms advances 300 ms, and a time already
        // passed just updates the animator.
        if (m_startMs + ms > now)
            advance(m_startMs + ms - now);
        ui::LayerAnimator::shared().update();
    }
    qint64 elapsedMs() const { return platform::RunLoop::main().nowMs() - m_startMs; }
    static QVariantMap user(const QString &uid, int level, bool isNew = false)
    {
        // Level and the new flag are passed as strings, "12" and "1" or "0".
        return { { "uid", uid }, { "level", QString::number(level) },
            { "isnew", isNew ? "1" : "0" }, { "nickname", QStringLiteral("用户") + uid },
            { "face", QStringLiteral("face/%1.png").arg(uid) } };
    }
    static QString order()
    {
        QStringList uids;
        for (const auto &u : LQRoomUsersManager::getOnlineUsersArray())
            uids << u->uid;
        return uids.join(',');
    }
    void render(ui::View &view, const QString &name)
    {
        view.layoutIfNeeded();
        basetest::keepSnapshot(ui::snapshot(view, 2), name);
    }

private:
    qint64 m_startMs = 0;
};

} // namespace overlaytest
