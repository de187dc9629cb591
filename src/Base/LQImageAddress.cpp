/*
 * Joins picture keys to a base address from the settings.
 */
#include "LQImageAddress.h"

#include "Settings.h"

#include <QStringList>

QUrl LQImageAddress::urlWithBase(const QString &base, const QString &key)
{
    if (key.isEmpty())
        return {};
    // Dropping empty parts removes leading, trailing and doubled slashes: "/a//b/" becomes "a/b".
    // A key of slashes alone gives an empty URL.
    const QStringList parts = key.split('/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    QString root = base;
    while (root.endsWith('/'))
        root.chop(1);
    const QUrl url(root + '/' + parts.join('/'), QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QUrl LQImageAddress::urlWithSubURLString(const QString &key)
{
    return urlWithBase(platform::Settings::shared().value(QStringLiteral("image-base")), key);
}

QUrl LQImageAddress::chatUrlWithSubURLString(const QString &key)
{
    QString api = platform::Settings::shared().value(QStringLiteral("api-base"));
    // Without the slash, "msg/img/down" would merge with the last part of the base.
    if (!api.endsWith('/'))
        api += '/';
    return urlWithBase(api + QStringLiteral("msg/img/down"), key);
}
