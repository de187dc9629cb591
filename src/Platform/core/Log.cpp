#include "Log.h"

#include <QRegularExpression>

#include <cstdio>

namespace platform {

namespace {

Log::Sink &sink()
{
    static Log::Sink s;
    return s;
}

QString keyAlternation()
{
    QStringList escaped;
    for (const QString &key : Log::redactedKeys())
        escaped << QRegularExpression::escape(key);
    return escaped.join('|');
}

} // namespace

const QStringList &Log::redactedKeys()
{
    static const QStringList keys{"token",   "pwd",      "newpwd",     "password",
                                  "idnumber", "realname", "drivertoken", "rsaprivate",
                                  "appsecret"};
    return keys;
}

QString Log::redact(const QString &text)
{
    static const QString keys = keyAlternation();
    // key=value (forms and queries)
    static const QRegularExpression form(
        QStringLiteral("(?<![A-Za-z0-9_])(%1)=([^&\\s]*)").arg(keys),
        QRegularExpression::CaseInsensitiveOption);
    // "key": "value" or "key": value (JSON and debug dumps)
    static const QRegularExpression json(
        QStringLiteral("(\"(?:%1)\"\\s*[:=]\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}\\s]+)").arg(keys),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(form, QStringLiteral("\\1=***"));
    out.replace(json, QStringLiteral("\\1\"***\""));
    return out;
}

QVariantMap Log::redact(const QVariantMap &map)
{
    QVariantMap out = map;
    for (auto it = out.begin(); it != out.end(); ++it) {
        if (redactedKeys().contains(it.key(), Qt::CaseInsensitive))
            it.value() = QStringLiteral("***");
        else if (it.value().typeId() == QMetaType::QVariantMap)
            it.value() = redact(it.value().toMap());
    }
    return out;
}

void Log::setSink(Sink s)
{
    sink() = std::move(s);
}

void Log::write(const char *function, int line, const QString &message)
{
    const QString text = QStringLiteral("%1->Line:%2\n%3")
                             .arg(QString::fromUtf8(function))
                             .arg(line)
                             .arg(redact(message));
    if (sink()) {
        sink()(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

} // namespace platform
