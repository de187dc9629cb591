/*
 * Gives the friends screens common access to the signed-in uid, a plain alert and the group list.
 */
#include "LQYaoYouStyle.h"

#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQYaoYouCacheOperate.h"

QString LQYaoYouStyle::signedInUid()
{
    return LQCacheDataShare::shareStore()->signedInUid();
}

void LQYaoYouStyle::showMessage(const QString &msg)
{
    LQAlertView::showAlertWithTitle(QString(), msg, kConfirm, QVariant(), {});
}

void LQYaoYouStyle::loadGroupList(quint32 level, platform::Guard::Token alive,
    std::function<void(const LQFriendSetList &)> loaded)
{
    LQYaoYouCacheOperate::getSetListWithType(
        level,
        [alive, loaded = std::move(loaded)](const LQFriendSetList &sets) {
            // The token is tested when the answer arrives, not when the request starts, because
            // the caller may have gone in between.
            if (alive && loaded)
                loaded(sets);
        },
        [alive](const QString &msg) {
            if (alive)
                showMessage(msg);
        });
}
