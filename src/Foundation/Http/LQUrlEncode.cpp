/*
 * Percent-encodes text through QUrl; the escaped bytes are pure ASCII, so reading them as Latin-1
 * loses nothing.
 */
#include "LQUrlEncode.h"

#include <QUrl>

QString LQUrlEncode::urlEncodedString(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
