#pragma once

#include <QByteArray>
#include <QVariant>

// Turns a reply body into its JSON value. The service may answer with plain
// JSON, with JSON quoted as one string, or in the own-alphabet Base64; its
// text may carry form "+" signs and percent escapes. Plain JSON is taken as
// it is: only a body that is not JSON is decoded.
class LQHttpReplyDecoder {
public:
    // A map for an object, a list for an array, invalid (with a log line)
    // for anything that does not parse.
    static QVariant parse(const QByteArray &body);

private:
    static QString unwrap(const QString &text);
};
