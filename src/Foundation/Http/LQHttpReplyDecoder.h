#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

class QJsonDocument;

// Turns a reply body into its JSON value. The service may answer with plain
// JSON, with JSON quoted as one string, or in the own-alphabet Base64; its
// string values may carry form "+" signs and percent escapes. The JSON is
// parsed as it comes and only then is each string value decoded, so no value
// can reach into the structure around it. A plain reply is parsed once, and
// its values are decoded on the way into the map, not in a copy of it.
class LQHttpReplyDecoder
{
public:
    // A map for an object, a list for an array, invalid (with a log line)
    // for anything that does not parse.
    static QVariant parse(const QByteArray &body);

private:
    // The JSON inside a reply that is not plain JSON; doc gets it parsed when
    // that was needed to tell. Nothing for a body that is not UTF-8.
    static std::optional<QByteArray> unwrap(const QByteArray &body, QJsonDocument *doc);
};
