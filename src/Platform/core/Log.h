#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace platform
{

// Log lines read "<function>->Line:<n>\n<message>". Secrets never reach them:
// values of the keys in redactedKeys() (also as the last word of a longer key,
// as in userToken) are replaced before anything is written.
class Log
{
public:
    static void write(const char *function, int line, const QString &message);

    static const QStringList &redactedKeys();
    // Forms ("token=abc"), JSON (also JSON quoted inside JSON, and lists),
    // Qt debug maps and "token: abc" lines.
    static QString redact(const QString &text);
    static QVariantMap redact(const QVariantMap &map);

    // Tests capture what would be written.
    using Sink = std::function<void(const QString &line)>;
    static void setSink(Sink sink);
};

} // namespace platform

#define LQLog(message) ::platform::Log::write(Q_FUNC_INFO, __LINE__, (message))
