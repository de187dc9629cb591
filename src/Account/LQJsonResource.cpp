#include "LQJsonResource.h"

#include "Log.h"

#include <QFile>
#include <QJsonDocument>

QVariant LQJsonResource::named(const QString &name)
{
    // The pictures' rule: the environment's folder, else the build's.
    const QString fromEnv = qEnvironmentVariable("LQ_RESOURCES_DIR");
    const QString dir = fromEnv.isEmpty() ? QStringLiteral(LQ_RESOURCES_DIR) : fromEnv;
    QFile file(dir + QStringLiteral("/data/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        LQLog(QStringLiteral("--->资源文件不存在: %1").arg(name));
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).toVariant();
}
