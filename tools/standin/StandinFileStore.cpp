/*
 * Keeps files in memory by key and falls back to the seed folder for keys it does not hold. Once
 * keepIn() has been called, each put() also writes the file to the state store, from which a later
 * start reads it back.
 */
#include "StandinFileStore.h"
#include "StandinStateStore.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

StandinFileStore::StandinFileStore(QString seedDir)
    : m_seedDir(std::move(seedDir))
{
}

namespace
{
const QString kKeptFiles = QStringLiteral("file");
} // namespace

QString StandinFileStore::add(const QString &folder, const QString &suffix, const QByteArray &bytes)
{
    // Id128 writes the UUID as 32 hex digits without braces or dashes, so the key holds a single
    // slash, after the folder, if neither folder nor suffix has one.
    const QString key = folder + '/' + QUuid::createUuid().toString(QUuid::Id128) + suffix;
    put(key, bytes);
    return key;
}

void StandinFileStore::put(const QString &key, const QByteArray &bytes)
{
    m_files.insert(key, bytes);
    // The state holds text, so the bytes go in as Base64 and keepIn() decodes them the same way.
    if (m_state)
        m_state->put(kKeptFiles, key, QString::fromLatin1(bytes.toBase64()));
}

void StandinFileStore::keepIn(StandinStateStore &state)
{
    // Only the address is kept, so the state store must outlive this one. The kept files go
    // straight into the map, not through put(), which would write each of them back.
    m_state = &state;
    const StandinStateStore::Records files = state.records(kKeptFiles);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        m_files.insert(it.key(), QByteArray::fromBase64(it.value().toString().toLatin1()));
}

std::optional<QByteArray> StandinFileStore::get(const QString &key) const
{
    if (const auto it = m_files.constFind(key); it != m_files.constEnd())
        return *it;
    // Seeded files: plain names only, nothing that climbs out of the folder.
    static const QRegularExpression safeName(
        QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,127}$"));
    // A slash or a leading dot fails the pattern, so neither "../x" nor an unknown upload key such
    // as "img/x.jpg" reaches the disk.
    if (!safeName.match(key).hasMatch())
        return std::nullopt;
    QFile file(m_seedDir + QStringLiteral("/files/") + key);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
