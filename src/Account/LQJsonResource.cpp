/*
 * Loads a named JSON data file whole and returns it as a QVariant tree; a file that cannot be
 * opened is logged and gives an invalid QVariant.
 */
#include "LQJsonResource.h"

#include "Log.h"
#include "SoundPlayer.h"

#include <QFile>
#include <QJsonDocument>

QVariant LQJsonResource::named(const QString &name)
{
    // The resource folder's one path rule (with LQ_RESOURCES_DIR).
    QFile file(platform::SoundPlayer::resourcePath(QStringLiteral("data/") + name, QStringLiteral("json")));
    if (!file.open(QIODevice::ReadOnly)) {
        LQLog(QStringLiteral("--->资源文件不存在: %1").arg(name));
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).toVariant();
}
