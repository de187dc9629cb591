/*
 * Holds the settings as a map in memory and mirrors them to one JSON file. Loading replaces the
 * whole map; each change goes into the map first, then save() rewrites the complete file.
 */
#include "UserDefaults.h"

#include "AtomicFile.h"
#include "Log.h"
#include "Settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform
{

UserDefaults &UserDefaults::standard()
{
    // Built on the first call, so the data folder is looked up once; only reset() moves the store
    // afterwards.
    static UserDefaults defaults(
        Settings::shared().dataDir() + QStringLiteral("/UserDefaults.json"));
    return defaults;
}

UserDefaults::UserDefaults(const QString &path)
    : m_path(path)
{
    reload();
}

void UserDefaults::reset(const QString &path)
{
    m_path = path;
    reload();
}

void UserDefaults::reload()
{
    m_values.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return; // no file yet: empty defaults
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) {
        // The damaged file stays on disk until the next successful save replaces it.
        LQLog(QStringLiteral("user defaults file %1 is damaged; starting empty").arg(m_path));
        return;
    }
    m_values = doc.object().toVariantMap();
}

bool UserDefaults::setValue(const QString &key, const QVariant &value)
{
    // A failed save does not undo the insert, so the next successful one writes this value too.
    m_values.insert(key, value);
    return save();
}

bool UserDefaults::setValues(const QVariantMap &values)
{
    m_values.insert(values);
    return save();
}

bool UserDefaults::remove(const QString &key)
{
    m_values.remove(key);
    return save();
}

bool UserDefaults::save()
{
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(m_values)).toJson();
    if (AtomicFile::write(m_path, json, AtomicFile::kOwnerOnly, &m_lastError))
        return true;
    LQLog(QStringLiteral("cannot save user defaults to %1: %2").arg(m_path, m_lastError));
    return false;
}

} // namespace platform
