#pragma once

#include "OnlineUserInfoModel.h"

#include <QHash>
#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class LQLiveOnlineUserCollectionView;

// The users of the one room the user is in, unique by uid and ordered for the
// header's strip: higher levels first, new users first within a level, the
// room's guardian in front. Fed with the decoded records of the room frames
// (online users 10021, a guardian change, arrivals 10024, departures 10001);
// the total is the server's count, not the list's length.
class LQRoomUsersManager
{
public:
    static LQRoomUsersManager &defaultHelper();
    // A fresh shared instance (tests).
    static void resetDefaultHelper();

    // Class operations: each forwards to the shared instance; clearAllData
    // also reloads the strip.
    static void addOnlineUsersWithArray(const QVariantList &users);
    static void userEnteredRoom(const QVariantMap &user);
    static void userQuitRoom(const QVariantMap &user);
    static QList<std::shared_ptr<OnlineUserInfoModel>> getOnlineUsersArray();
    static void updateTotalOnlineUsersCount(qint64 count);
    static qint64 getTotalOnlineUsersCount();
    static void clearAllData();

    void addUsers(const QVariantList &users);
    void enter(const QVariantMap &user);
    void quit(const QVariantMap &user);
    void setTotal(qint64 count);
    void clear();
    void sortArray();

    const QList<std::shared_ptr<OnlineUserInfoModel>> &usersArray() const { return m_usersArray; }
    qint64 usersCount() const { return m_usersCount; }

    // The live screen's strip; held weakly, the screen owns it.
    void setCollectionView(const std::shared_ptr<LQLiveOnlineUserCollectionView> &view)
    {
        m_collectionView = view;
    }
    LQLiveOnlineUserCollectionView *collectionView() const { return m_collectionView.lock().get(); }
    // The current room's guardian uid (the room record's "guard"), asked at each sort.
    void setGuardUidSource(std::function<QString()> source) { m_guardUid = std::move(source); }

private:
    void reloadStrip();

    QList<std::shared_ptr<OnlineUserInfoModel>> m_usersArray;
    QHash<QString, std::shared_ptr<OnlineUserInfoModel>> m_usersDict;
    qint64 m_usersCount = 0;
    std::weak_ptr<LQLiveOnlineUserCollectionView> m_collectionView;
    std::function<QString()> m_guardUid;
};
