/*
 * Normalises and checks names and user ids with stateless string functions: bare strips a name,
 * checkSquareBracketsWithString strips through bare and then quotes, and the others accept or
 * reject text.
 */
#include "LQSqlIdentifier.h"

#include <QRegularExpression>

QString LQSqlIdentifier::bare(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith('[') && trimmed.endsWith(']'))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

QString LQSqlIdentifier::checkSquareBracketsWithString(const QString &name)
{
    // Brackets already present come off first, so "[time]" is not bracketed twice.
    const QString inner = bare(name);
    if (inner.isEmpty())
        return name;
    return '[' + QString(inner).replace(']', QStringLiteral("]]")) + ']';
}

bool LQSqlIdentifier::isPlainName(const QString &name)
{
    // Anchored to the whole text: "$" alone also matches before a final newline.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    return pattern.match(name).hasMatch();
}

bool LQSqlIdentifier::isDecimalId(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,20}")));
    return pattern.match(text).hasMatch();
}

QString LQSqlIdentifier::canonicalUid(const QString &text)
{
    // Called per pushed frame: digits counted by hand, no pattern.
    if (text.isEmpty() || text.size() > 20)
        return {};
    for (const QChar c : text) {
        // Needed before the conversion, because toULongLong would also accept blanks around the
        // number.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    }
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    // Twenty digits can exceed 64 bits: 99999999999999999999 fails here, while
    // 18446744073709551615 still passes.
    if (!ok || value == 0)
        return {};
    return text.front() == QLatin1Char('0') ? QString::number(value) : text;
}
