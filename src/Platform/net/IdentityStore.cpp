#include "IdentityStore.h"

#include "Log.h"
#include "PrivateFiles.h"
#include "Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

namespace platform
{

namespace
{

QString storePath()
{
    return Settings::shared().dataDir() + QStringLiteral("/identity.json");
}

QJsonObject readStore()
{
    QFile file(storePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

QString IdentityStore::idFor(const QString &name)
{
    QJsonObject ids = readStore();
    const QString known = ids.value(name).toString();
    if (!known.isEmpty())
        return known;
    const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    ids.insert(name, fresh);
    PrivateFiles::makeFolder(QFileInfo(storePath()).absolutePath());
    QSaveFile file(storePath());
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(PrivateFiles::kFileMode)
        || file.write(QJsonDocument(ids).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        LQLog(QStringLiteral("--->保存设备标识失败: %1").arg(file.errorString()));
    return fresh;
}

} // namespace platform
