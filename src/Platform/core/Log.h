#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace platform {

// Log lines read "<function>->Line:<n>\n<message>". Secrets never reach them:
// values of the keys in redactedKeys() are replaced before anything is written.
class Log {
public:
    static void write(const char *function, int line, const QString &message);

    static const QStringList &redactedKeys();
    // "token=abc&pwd=x" and JSON-ish "\"token\":\"abc\"" forms are both covered.
    static QString redact(const QString &text);
    static QVariantMap redact(const QVariantMap &map);

    // Tests capture what would be written.
    using Sink = std::function<void(const QString &line)>;
    static void setSink(Sink sink);
};

} // namespace platform

#define LQLog(message) ::platform::Log::write(Q_FUNC_INFO, __LINE__, (message))
