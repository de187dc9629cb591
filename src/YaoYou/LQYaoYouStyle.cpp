#include "LQYaoYouStyle.h"

#include "LQAlertView.h"
#include "LQCacheDataShare.h"

QString LQYaoYouStyle::signedInUid()
{
    // The user's details, else the session's own uid (before the details came).
    auto *store = LQCacheDataShare::shareStore();
    const QString uid = store->userDetailInfo()->uid;
    return uid.isEmpty() ? store->userVerifyInfo()->uid : uid;
}

void LQYaoYouStyle::showMessage(const QString &msg)
{
    LQAlertView::showAlertWithTitle(QString(), msg, kConfirm, QVariant(), {});
}
