#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform
{

// The app's user defaults: one JSON object in one file, read once and saved
// atomically at every change, so a value written is there after a crash or a
// restart. Values are JSON values (texts, numbers, truth values, lists, maps).
class UserDefaults
{
public:
    // The shared store, "UserDefaults.json" in the data folder.
    static UserDefaults &standard();

    explicit UserDefaults(const QString &path);

    QString path() const { return m_path; }
    QVariant value(const QString &key) const { return m_values.value(key); }
    bool contains(const QString &key) const { return m_values.contains(key); }
    // Both save at once; false (with lastError()) when the file was not written.
    bool setValue(const QString &key, const QVariant &value);
    // Several values in one save.
    bool setValues(const QVariantMap &values);
    bool remove(const QString &key);

    // Reads the file again, dropping what is in memory (tests, a restart).
    void reload();
    // Points the store at another file and reads it (tests).
    void reset(const QString &path);
    QString lastError() const { return m_lastError; }

private:
    bool save();

    QString m_path;
    QVariantMap m_values;
    QString m_lastError;
};

} // namespace platform
