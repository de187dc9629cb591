#include "LQYaoYouStyle.h"

#include "LQAlertView.h"
#include "LQCacheDataShare.h"

QString LQYaoYouStyle::signedInUid()
{
    return LQCacheDataShare::shareStore()->signedInUid();
}

void LQYaoYouStyle::showMessage(const QString &msg)
{
    LQAlertView::showAlertWithTitle(QString(), msg, kConfirm, QVariant(), {});
}
