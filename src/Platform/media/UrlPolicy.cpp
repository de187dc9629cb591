/*
 * Decides which addresses may be opened, and strips private parts from addresses before they are
 * logged. The permission checks share one strict parse with a scheme comparison, while the
 * whitelists name the protocols FFmpeg may use underneath, such as tcp and tls.
 */
#include "UrlPolicy.h"

#include <QRegularExpression>
#include <QUrl>

namespace media
{

namespace
{

bool hasSchemeIn(const QString &url, std::initializer_list<const char *> schemes)
{
    // Strict parsing rejects malformed addresses instead of repairing them, and an address without
    // a host fails too.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    for (const char *allowed : schemes)
        if (scheme == QLatin1String(allowed))
            return true;
    return false;
}

} // namespace

bool UrlPolicy::allowsPlay(const QString &url)
{
    return hasSchemeIn(url, { "rtmp", "rtmps", "http", "https" });
}

bool UrlPolicy::carriesFlv(const QString &url)
{
    return hasSchemeIn(url, { "rtmp", "rtmps" });
}

bool UrlPolicy::allowsPublish(const QString &url)
{
    return hasSchemeIn(url, { "rtmp", "rtmps" });
}

const char *UrlPolicy::playWhitelist()
{
    return "rtmp,rtmps,http,https,tcp,tls";
}

const char *UrlPolicy::publishWhitelist()
{
    return "rtmp,rtmps,tcp,tls";
}

QString UrlPolicy::forLog(const QString &url)
{
    QUrl parsed(url);
    // Text that does not parse as an address with a scheme may still contain one, so it goes
    // through the pattern instead.
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return redactText(url);
    parsed.setUserInfo({});
    parsed.setQuery(QString());
    parsed.setFragment(QString());
    return parsed.toString();
}

QString UrlPolicy::redactText(const QString &text)
{
    // scheme://[user@]host/path?query -> scheme://host/path
    static const QRegularExpression address(QStringLiteral(
        R"(([a-zA-Z][a-zA-Z0-9+.-]*://)(?:[^/\s@?#]*@)?([^\s?#]*)(?:\?[^\s#]*)?(?:#\S*)?)"));
    QString out = text;
    out.replace(address, QStringLiteral("\\1\\2"));
    return out;
}

} // namespace media
