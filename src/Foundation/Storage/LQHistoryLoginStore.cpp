/*
 * Keeps two maps in the archive, both keyed by uid, and rebuilds models from them on request;
 * nothing is cached here. A change loads the whole map, alters one uid's entry and stores the map
 * back, so a second writer between the two steps would have its change overwritten. The
 * credentials map decides who belongs to the history and in what order. Details are only joined to
 * it by uid, so details without credentials stay stored but do not appear in the user list.
 */
#include "LQHistoryLoginStore.h"

#include "Check.h"
#include "LQCacheDataShare.h"
#include "LQCustomizedInfosStore.h"
#include "LQTimeHelper.h"
#include "Log.h"

#include <algorithm>

namespace
{

const QString kVerifyKey = QStringLiteral("HistoryLoginVerifyDict");
const QString kInfosKey = QStringLiteral("HistoryLoginInfosDict");

QVariantMap readEntries(const QString &key)
{
    return LQCustomizedInfosStore::readCommonInfosWithKey(key).toMap();
}

// An invalid entry means removal: the delete methods pass {} and so share this path with the add
// methods.
void writeEntry(const QString &key, const QString &uid, const QVariant &entry)
{
    QVariantMap entries = readEntries(key);
    if (entry.isValid())
        entries.insert(uid, entry);
    else
        entries.remove(uid);
    LQCustomizedInfosStore::addCommonInfosWithKey(key, entries);
}

// Gives null when the stored entry fails the dictionary check, so callers must test the pointer
// before they use it.
template <class T> std::shared_ptr<T> readModel(const QString &key, const QString &uid)
{
    const QVariant entry = readEntries(key).value(uid);
    if (Check::isNullWithDictionary(entry))
        return nullptr;
    return LQBaseModel::initWithJsonDict<T>(entry);
}

// The map iterates in uid order, which says nothing about recency, hence the sort by stamp.
// "1700000000001" comes before "1700000000000"; equal stamps keep their uid order, and an entry
// without a stamp reads as empty text and goes last.
QList<QVariantMap> verifyEntriesNewestFirst()
{
    QList<QVariantMap> entries;
    for (const QVariant &value : readEntries(kVerifyKey))
        entries << value.toMap();
    // The 13-digit stamps order correctly as text.
    std::stable_sort(
        entries.begin(), entries.end(), [](const QVariantMap &a, const QVariantMap &b) {
            return a.value("time").toString() > b.value("time").toString();
        });
    return entries;
}

} // namespace

void LQHistoryLoginStore::addHistoryLoginVerifyWithModel(const VerifyPtr &model)
{
    if (!model || model->uid.isEmpty() || model->token.isEmpty()) {
        LQLog(QStringLiteral("--->添加历史登录验证信息存储失败, uid或token为空"));
        return;
    }
    QVariantMap entry = model->getDictionary();
    // Set after the model's own fields are copied, so the stamp replaces any "time" among them. A
    // uid that logs in again overwrites its entry and thereby moves to the front.
    entry.insert("time", LQTimeHelper::getTimeStampString());
    writeEntry(kVerifyKey, model->uid, entry);
}

QList<LQHistoryLoginStore::VerifyPtr> LQHistoryLoginStore::getAllHistoryLoginVerify()
{
    QList<VerifyPtr> models;
    for (const QVariantMap &entry : verifyEntriesNewestFirst())
        models << LQBaseModel::initWithJsonDict<LQUserVerifyModel>(entry);
    return models;
}

LQHistoryLoginStore::VerifyPtr LQHistoryLoginStore::getLastHistoryLoginVerify()
{
    const QList<VerifyPtr> all = getAllHistoryLoginVerify();
    // Relies on the newest-first order of the list; null stands for an empty history.
    return all.isEmpty() ? nullptr : all.first();
}

LQHistoryLoginStore::VerifyPtr LQHistoryLoginStore::getHistoryLoginVerifyWithUid(const QString &uid)
{
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->获取历史登录验证信息失败, uid为空"));
        return nullptr;
    }
    return readModel<LQUserVerifyModel>(kVerifyKey, uid);
}

void LQHistoryLoginStore::deleteHistoryLoginVerifyWithUid(const QString &uid)
{
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->根据uid删除历史登录验证信息失败, uid参数为空"));
        return;
    }
    writeEntry(kVerifyKey, uid, {});
}

void LQHistoryLoginStore::addHistoryLoginInfosWithModel(const InfosPtr &model)
{
    if (!model || model->uid.isEmpty()) {
        LQLog(QStringLiteral("--->添加历史登录用户信息失败, uid为空"));
        return;
    }
    writeEntry(kInfosKey, model->uid, model->getDictionary());
}

LQHistoryLoginStore::InfosPtr LQHistoryLoginStore::getHistoryLoginInfosWithUid(const QString &uid)
{
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->获取历史登录用户信息失败, uid为空"));
        return nullptr;
    }
    return readModel<LQUserInfosModel>(kInfosKey, uid);
}

LQHistoryLoginStore::InfosPtr LQHistoryLoginStore::getCurrentUserInfos()
{
    // With no uid in the shared store, the call below logs the failure and returns null.
    return getHistoryLoginInfosWithUid(LQCacheDataShare::shareStore()->userVerifyInfo()->uid);
}

void LQHistoryLoginStore::deleteHistoryLoginInfosWithUid(const QString &uid)
{
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->根据uid删除历史登录用户信息失败, uid为空"));
        return;
    }
    writeEntry(kInfosKey, uid, {});
}

void LQHistoryLoginStore::deleteHistoryLoginUserWithUid(const QString &uid)
{
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->根据uid删除历史登录用户信息失败, uid参数为空"));
        return;
    }
    // Both maps must lose the uid: credentials left behind would keep the user in the history
    // list, without details.
    deleteHistoryLoginVerifyWithUid(uid);
    deleteHistoryLoginInfosWithUid(uid);
}

QList<LQHistoryLoginStore::HistoryUser> LQHistoryLoginStore::getAllHistoryLoginUser()
{
    QList<HistoryUser> users;
    // Read once before the loop, so that the archive is not loaded again for each user.
    const QVariantMap infos = readEntries(kInfosKey);
    for (const VerifyPtr &verify : getAllHistoryLoginVerify()) {
        // A user whose details are missing stays in the list with a null userInfos, which callers
        // have to expect.
        const QVariant details = infos.value(verify->uid);
        users << HistoryUser { verify,
            Check::isNullWithDictionary(details)
                ? nullptr
                : LQBaseModel::initWithJsonDict<LQUserInfosModel>(details) };
    }
    return users;
}
