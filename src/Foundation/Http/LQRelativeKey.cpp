/*
 * Refuses keys that name a scheme or step through directories, then escapes the rest so that they
 * stay path text.
 */
#include "LQRelativeKey.h"

#include <QRegularExpression>
#include <QStringList>

namespace LQRelativeKey
{

std::optional<QString> safePathText(const QString &key)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    if (scheme.match(key).hasMatch())
        return std::nullopt;
    for (const QString &segment : key.split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return std::nullopt;
    }
    QString escaped = key;
    // The percent sign must go first: "a?%" becomes "a?%25" and then "a%3F%25". Escaped last,
    // "%3F" would turn into "%253F".
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    escaped.replace(QLatin1Char('?'), QLatin1String("%3F"));
    escaped.replace(QLatin1Char('#'), QLatin1String("%23"));
    return escaped;
}

} // namespace LQRelativeKey
