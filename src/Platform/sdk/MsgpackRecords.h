#pragma once

#include <QByteArray>
#include <QList>
#include <QVariantMap>

namespace platform
{

// Flat records (texts, whole numbers, truth values) to and from msgpack maps.
class MsgpackRecords
{
public:
    static QByteArray pack(const QVariantMap &record);
    // Every complete map at the front of the bytes; stops at the first
    // damaged or partial record.
    static QList<QVariantMap> unpackAll(const QByteArray &bytes);
};

} // namespace platform
