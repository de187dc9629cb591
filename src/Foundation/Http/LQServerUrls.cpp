/*
 * Builds addresses from a base in the settings and a path, with one slash between them whatever
 * slashes either side brings.
 */
#include "LQServerUrls.h"

#include "Settings.h"

namespace
{

QString join(const QString &settingKey, QString path)
{
    QString base = platform::Settings::shared().value(settingKey);
    // A base ending in "//" and the path "/lq/pay.do" still meet at a single slash; slashes inside
    // the path stay.
    while (base.endsWith('/'))
        base.chop(1);
    while (path.startsWith('/'))
        path.remove(0, 1);
    return base + '/' + path;
}

} // namespace

QString LQServerUrls::api(const QString &path)
{
    return join(QStringLiteral("api-base"), path);
}

QString LQServerUrls::accounts(const QString &path)
{
    return join(QStringLiteral("accounts-base"), path);
}

QString LQServerUrls::download(const QString &path)
{
    return join(QStringLiteral("download-base"), path);
}

QString LQServerUrls::web(const QString &path)
{
    return join(QStringLiteral("web-base"), path);
}
