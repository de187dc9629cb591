#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform
{

// Keyed archives: one tree of maps, lists, texts, numbers, truth values,
// bytes and dates per file, in a format of our own:
//   "LQKA" | version (u16 BE) | 0 (u16) | payload length (u32 BE)
//   | SHA-256 of the payload (32 bytes) | payload (CBOR).
// Files are written atomically and readable by their owner only; a truncated
// or damaged file is refused as a whole, never half-read.
class KeyedArchive
{
public:
    static QByteArray encode(const QVariant &root);
    static std::optional<QVariant> decode(const QByteArray &bytes, QString *error = nullptr);

    static bool write(const QString &path, const QVariant &root, QString *error = nullptr);
    // nullopt for a missing, truncated, damaged or foreign file.
    static std::optional<QVariant> read(const QString &path, QString *error = nullptr);
};

} // namespace platform
