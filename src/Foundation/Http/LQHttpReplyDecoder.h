#pragma once

#include <QByteArray>
#include <QVariant>

// Turns a reply body into its JSON value. The service may answer with plain
// JSON, with JSON quoted as one string, or in the own-alphabet Base64; its
// string values may carry form "+" signs and percent escapes. The JSON is
// parsed as it comes and only then is each string value decoded, so no value
// can reach into the structure around it.
class LQHttpReplyDecoder
{
public:
    // A map for an object, a list for an array, invalid (with a log line)
    // for anything that does not parse.
    static QVariant parse(const QByteArray &body);

private:
    static QString unwrap(const QString &text);
};
