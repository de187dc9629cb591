/*
 * Looks up conversation peers by uid and stores what the service answers. askFor() remembers each
 * uid before sending its request, and answered() writes the friend record, then completes the
 * conversation row if it still has no nickname. The signed-in uid is captured with each request
 * and compared when the reply comes, because the user may have changed in between.
 */
#include "LQConversationPeerDetails.h"

#include "LQCacheDataShare.h"
#include "LQNotificationCenter.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoYouDBOperate.h"
#include "LQYaoYouHttpRequest.h"
#include "Log.h"

#include <QSet>

namespace
{

struct Asked {
    QString owner; // the signed-in user they were asked under
    QSet<QString> uids;
};

// The asked peers of the signed-in user; another user starts afresh.
QSet<QString> &askedUids()
{
    // The set is replaced as soon as the signed-in uid differs, so returning to an earlier user
    // also starts with an empty one.
    static Asked asked;
    if (asked.owner != LQCacheDataShare::shareStore()->signedInUid())
        asked = { LQCacheDataShare::shareStore()->signedInUid(), {} };
    return asked.uids;
}

void answered(const QString &owner, const LQFriendInfosModel &info, const QString &uid)
{
    // An answer without a nickname stores nothing, and its uid stays in the asked set.
    if (owner != LQCacheDataShare::shareStore()->signedInUid() || info.nickname.isEmpty())
        return;
    auto record = std::make_shared<LQFriendInfosTableModel>();
    record->setValueWithModel(info);
    // The record is filed under the uid that was asked for, whatever the reply carried.
    record->uid = uid;
    LQYaoYouDBOperate::writeMultiDataToFriendInfosTable({ record });
    const QString typeId = LQYaoXinDBOperate::kSingleChatPrefix + uid;
    const LQYaoXinPtr row = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId(typeId);
    // A row that already has a nickname is left alone; only the friend record is updated.
    if (!row || row->typeId.isEmpty() || !row->nickname.isEmpty())
        return;
    QVariantMap fields;
    for (const char *field : { "nickname", "face", "sex", "age", "constellation" }) {
        const QString value = record->valueForKey(QString::fromLatin1(field)).toString();
        // Empty values are left out so they can't overwrite what the row holds.
        if (!value.isEmpty())
            fields.insert(QString::fromLatin1(field), value);
    }
    if (LQYaoXinDBOperate::updateYaoXinInfosTableWithTypeId(typeId, fields))
        LQNotificationCenter::sendNotificationWithName(QStringLiteral("YaoXinRefresh"));
}

} // namespace

void LQConversationPeerDetails::askFor(const QStringList &uids)
{
    const QString owner = LQCacheDataShare::shareStore()->signedInUid();
    for (const QString &uid : uids) {
        if (uid.isEmpty() || owner.isEmpty() || askedUids().contains(uid))
            continue;
        askedUids().insert(uid);
        LQYaoYouHttpRequest::getFriendInfoWithFriendUid(
            uid,
            [owner, uid](const std::shared_ptr<LQFriendInfosModel> &info) {
                if (info)
                    answered(owner, *info, uid);
            },
            [owner, uid](const QString &msg) {
                LQLog(QStringLiteral("--->查询会话用户信息失败, uid:%1 %2").arg(uid, msg));
                // After a change of user the set belongs to someone else, so nothing is removed
                // from it.
                if (owner == LQCacheDataShare::shareStore()->signedInUid())
                    askedUids().remove(uid);
            });
    }
}
