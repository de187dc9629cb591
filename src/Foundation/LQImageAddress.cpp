#include "LQImageAddress.h"

#include "Settings.h"

#include <QStringList>

QUrl LQImageAddress::urlWithBase(const QString &base, const QString &key)
{
    if (key.isEmpty())
        return {};
    QStringList parts = key.split('/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    // A key names a file under the image folder: it may not climb out of it,
    // nor end the path early with a query or a fragment.
    for (QString &part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
        part.replace('%', QLatin1String("%25"))
            .replace('?', QLatin1String("%3F"))
            .replace('#', QLatin1String("%23"));
    }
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
    if (!api.endsWith('/'))
        api += '/';
    return urlWithBase(api + QStringLiteral("msg/img/down"), key);
}
