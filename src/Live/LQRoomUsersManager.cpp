/*
 * Keeps a list of room users in step with a uid lookup and hands the sorted list to a strip view.
 * The static calls forward to one shared instance, created on first use. Adding, entering and
 * quitting change both containers together, then sort, then reload the strip. Sorting also posts
 * the update notification, so that goes out before the strip gets its new data.
 */
#include "LQRoomUsersManager.h"

#include "LQCacheDataShare.h"
#include "LQLiveOnlineUserCollectionView.h"
#include "LQNotificationCenter.h"
#include "LQUserInfosModel.h"

#include <algorithm>

namespace
{
const QString kUsersUpdate = QStringLiteral("VevozevUsersUpdate");

std::unique_ptr<LQRoomUsersManager> &sharedManager()
{
    static std::unique_ptr<LQRoomUsersManager> manager;
    return manager;
}

} // namespace

LQRoomUsersManager &LQRoomUsersManager::defaultHelper()
{
    auto &manager = sharedManager();
    if (!manager)
        manager = std::make_unique<LQRoomUsersManager>();
    return *manager;
}

// References taken earlier from defaultHelper dangle after this. The next call builds an instance
// with no users, no strip and no guard source, so the last two must be set again.
void LQRoomUsersManager::resetDefaultHelper()
{
    sharedManager().reset();
}

void LQRoomUsersManager::addOnlineUsersWithArray(const QVariantList &users)
{
    defaultHelper().addUsers(users);
}

void LQRoomUsersManager::userEnteredRoom(const QVariantMap &user)
{
    defaultHelper().enter(user);
}

void LQRoomUsersManager::userQuitRoom(const QVariantMap &user)
{
    defaultHelper().quit(user);
}

QList<std::shared_ptr<OnlineUserInfoModel>> LQRoomUsersManager::getOnlineUsersArray()
{
    return defaultHelper().usersArray();
}

void LQRoomUsersManager::updateTotalOnlineUsersCount(qint64 count)
{
    defaultHelper().setTotal(count);
}

qint64 LQRoomUsersManager::getTotalOnlineUsersCount()
{
    return defaultHelper().usersCount();
}

void LQRoomUsersManager::clearAllData()
{
    auto &manager = defaultHelper();
    manager.clear();
    manager.reloadStrip();
}

void LQRoomUsersManager::addUsers(const QVariantList &users)
{
    for (const QVariant &dict : users) {
        auto user = LQBaseModel::initWithJsonDict<OnlineUserInfoModel>(dict);
        // The first record for a uid wins: a later one, even within the same batch, neither
        // replaces nor updates it.
        if (m_usersDict.contains(user->uid))
            continue;
        m_usersArray.append(user);
        m_usersDict.insert(user->uid, user);
    }
    sortArray();
    reloadStrip();
}

void LQRoomUsersManager::enter(const QVariantMap &dict)
{
    auto user = LQBaseModel::initWithJsonDict<OnlineUserInfoModel>(dict);
    // The signed-in user's own arrival is dropped here; addUsers applies no such filter.
    if (user->uid == LQCacheDataShare::shareStore()->signedInUid()
        || m_usersDict.contains(user->uid))
        return;
    m_usersDict.insert(user->uid, user);
    m_usersArray.append(user);
    sortArray();
    reloadStrip();
}

void LQRoomUsersManager::quit(const QVariantMap &dict)
{
    // The list is searched by pointer, so the stored object is needed; the one just decoded from
    // the record would never match.
    const auto stored
        = m_usersDict.value(LQBaseModel::initWithJsonDict<OnlineUserInfoModel>(dict)->uid);
    if (!stored)
        return;
    m_usersArray.removeOne(stored);
    m_usersDict.remove(stored->uid);
    sortArray();
    reloadStrip();
}

void LQRoomUsersManager::setTotal(qint64 count)
{
    m_usersCount = count;
    LQNotificationCenter::sendNotificationWithName(kUsersUpdate);
}

// Leaves the strip and the guard source in place and neither notifies nor reloads; clearAllData
// adds the reload.
void LQRoomUsersManager::clear()
{
    m_usersArray.clear();
    m_usersDict.clear();
    m_usersCount = 0;
}

void LQRoomUsersManager::sortArray()
{
    // Levels 12, 30 (old), 30 (new) become 30 (new), 30 (old), 12. The stable sort keeps full ties
    // in their present order, so users don't swap places at each arrival.
    std::stable_sort(m_usersArray.begin(), m_usersArray.end(), [](const auto &a, const auto &b) {
        const qint64 la = lqLeadingInteger(a->level);
        const qint64 lb = lqLeadingInteger(b->level);
        if (la != lb)
            return la > lb;
        return a->isNewUser() && !b->isNewUser();
    });
    const QString guard = m_guardUid ? m_guardUid() : QString();
    if (!guard.isEmpty()) {
        const auto it = std::find_if(m_usersArray.begin(), m_usersArray.end(),
            [&](const auto &user) { return user->uid == guard; });
        // Moves the guardian to the front and shifts those ahead by one: A, B, G, C becomes G, A,
        // B, C. It must follow the sort, which would undo it.
        if (it != m_usersArray.end())
            std::rotate(m_usersArray.begin(), it, it + 1);
    }
    LQNotificationCenter::sendNotificationWithName(kUsersUpdate);
}

void LQRoomUsersManager::reloadStrip()
{
    // Once the screen has released the strip the weak pointer yields null, and the user data
    // simply goes undisplayed.
    if (auto *strip = collectionView()) {
        strip->setDataArray(m_usersArray);
        strip->reloadData();
    }
}
