/*
 * Gives each name a random identifier and keeps the pairs in one JSON file. idFor() looks the name
 * up through readStore(), which parses the file only when its path, time or size differ from the
 * kept copy, and writes the whole object back when a name is new. One mutex covers the lookup, the
 * write and the kept copy.
 */
#include "IdentityStore.h"

#include "Log.h"
#include "PrivateFiles.h"
#include "Settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include <mutex>

namespace platform
{

namespace
{

QString storePath()
{
    return Settings::shared().dataDir() + QStringLiteral("/identity.json");
}

// What the file held when last read or written, and which file that was:
// every message id asks, and the file changes only on a new name or a wipe.
struct IdentityStoreKept {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    QJsonObject ids;

    bool isOf(const QFileInfo &info) const
    {
        return info.exists() && info.absoluteFilePath() == path && info.lastModified() == modified
            && info.size() == size;
    }
    void keep(const QString &file, const QJsonObject &read)
    {
        const QFileInfo info(file);
        path = info.absoluteFilePath();
        modified = info.lastModified();
        size = info.exists() ? info.size() : -1;
        ids = read;
    }
};

std::mutex identityStoreMutex;
IdentityStoreKept identityStoreKept;

// The caller must hold identityStoreMutex, as this reads and replaces the kept copy. A file that
// cannot be opened or parsed counts as holding no names.
QJsonObject readStore(const QString &path)
{
    if (identityStoreKept.isOf(QFileInfo(path)))
        return identityStoreKept.ids;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject ids = QJsonDocument::fromJson(file.readAll()).object();
    identityStoreKept.keep(path, ids);
    return ids;
}

} // namespace

QString IdentityStore::idFor(const QString &name)
{
    // Held from lookup to save, so two threads asking for the same new name cannot each create an
    // identifier.
    const std::lock_guard lock(identityStoreMutex);
    const QString path = storePath();
    QJsonObject ids = readStore(path);
    const QString known = ids.value(name).toString();
    if (!known.isEmpty())
        return known;
    const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    ids.insert(name, fresh);
    PrivateFiles::makeFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Permissions are set before the content is written, and commit() replaces the old file only
    // after a complete write. The kept copy is renewed only after a commit, when the file's new
    // time and size can be read.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(PrivateFiles::kFileMode)
        || file.write(QJsonDocument(ids).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        LQLog(QStringLiteral("--->保存设备标识失败: %1").arg(file.errorString()));
    else
        identityStoreKept.keep(path, ids);
    return fresh;
}

} // namespace platform
