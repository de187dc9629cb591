/*
 * Keeps unsent texts in one stored map from peer uid to text, which is read afresh on each call; a
 * missing map or entry reads as an empty draft.
 */
#include "LQSingleChatDraftBox.h"

#include "LQUserDefaultsStore.h"

#include <QVariantMap>

QString LQSingleChatDraftBox::draftForUid(const QString &uid)
{
    return LQUserDefaultsStore::readUserDefaultsWithKey(kKey).toMap().value(uid).toString();
}

void LQSingleChatDraftBox::storeDraft(const QString &uid, const QString &text)
{
    const QVariant stored = LQUserDefaultsStore::readUserDefaultsWithKey(kKey);
    QVariantMap drafts = stored.toMap();
    if (!text.isEmpty()) {
        drafts.insert(uid, text);
        LQUserDefaultsStore::addUserDefaultsWithKey(kKey, drafts);
        return;
    }
    // Clearing a draft when nothing was ever stored must not write an empty map.
    if (!stored.isValid())
        return;
    drafts.remove(uid);
    if (drafts.isEmpty())
        LQUserDefaultsStore::removeUserDefaultsWithKey(kKey);
    else
        LQUserDefaultsStore::addUserDefaultsWithKey(kKey, drafts);
}
