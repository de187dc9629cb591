/*
 * Turns a variant tree into one self-checking byte block and back, and stores that block in a
 * file. Encoding puts a fixed header with length and SHA-256 in front of the CBOR payload;
 * decoding tests the header fields in order and parses the payload last, so the first mismatch
 * ends it with nullopt and a reason. Files go out through AtomicFile and come back whole into
 * memory.
 */
#include "KeyedArchive.h"

#include "AtomicFile.h"

#include <QCborValue>
#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

namespace platform
{

namespace
{

constexpr char kMagic[4] = { 'L', 'Q', 'K', 'A' };
constexpr quint16 kVersion = 1;
constexpr int kDigestSize = 32;
// Adds up to 44: the digest starts at offset 12 and the payload at 44.
constexpr int kHeaderSize = 4 + 2 + 2 + 4 + kDigestSize;

QByteArray digest(const QByteArray &payload)
{
    return QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
}

std::optional<QVariant> refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

QByteArray KeyedArchive::encode(const QVariant &root)
{
    const QByteArray payload = QCborValue::fromVariant(root).toCbor();
    // The zero fill also supplies the two reserved bytes at offsets 6 and 7, which nothing below
    // writes.
    QByteArray out(kHeaderSize, '\0');
    char *p = out.data();
    memcpy(p, kMagic, 4);
    qToBigEndian<quint16>(kVersion, p + 4);
    qToBigEndian<quint32>(quint32(payload.size()), p + 8);
    memcpy(p + 12, digest(payload).constData(), kDigestSize);
    return out + payload;
}

std::optional<QVariant> KeyedArchive::decode(const QByteArray &bytes, QString *error)
{
    // The size test comes first because the reads at fixed offsets below rely on a full header
    // being there.
    if (bytes.size() < kHeaderSize || memcmp(bytes.constData(), kMagic, 4) != 0)
        return refuse(error, QStringLiteral("not an archive"));
    const char *p = bytes.constData();
    if (qFromBigEndian<quint16>(p + 4) != kVersion)
        return refuse(error, QStringLiteral("unknown archive version"));
    const quint32 length = qFromBigEndian<quint32>(p + 8);
    // Summed in 64 bits so a huge stored length cannot wrap. A length of 10 needs exactly 54
    // bytes; extra bytes at the end are refused like missing ones.
    if (quint64(bytes.size()) != quint64(kHeaderSize) + length)
        return refuse(error, QStringLiteral("archive length does not match"));
    const QByteArray payload = bytes.mid(kHeaderSize);
    if (digest(payload) != bytes.mid(12, kDigestSize))
        return refuse(error, QStringLiteral("archive checksum does not match"));
    QCborParserError parseError;
    const QCborValue value = QCborValue::fromCbor(payload, &parseError);
    if (parseError.error != QCborError::NoError)
        return refuse(error, parseError.errorString());
    return value.toVariant();
}

bool KeyedArchive::write(const QString &path, const QVariant &root, QString *error)
{
    return AtomicFile::write(path, encode(root), AtomicFile::kOwnerOnly, error);
}

std::optional<QVariant> KeyedArchive::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(error, file.errorString());
    return decode(file.readAll(), error);
}

} // namespace platform
