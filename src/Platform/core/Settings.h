#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace platform
{

// The app's settings, read once at start: built-in defaults, then the JSON
// settings file, then command-line flags ("--key=value" or "--key value").
// Server addresses, keys and the data folder live here, never in code.
class Settings
{
public:
    static Settings &shared();

    struct Entry {
        QString key;
        QString defaultValue;
        QString help;
    };
    static const QList<Entry> &entries();
    static QString helpText();

    // Returns false with a message for an unknown flag, a missing value or an
    // unreadable settings file; the settings keep their previous values then.
    bool load(const QStringList &arguments, QString *error = nullptr);
    bool loadFile(const QString &path, QString *error = nullptr);

    QString value(const QString &key) const;
    int intValue(const QString &key) const;
    void set(const QString &key, const QString &value);
    // Back to the built-in defaults (tests).
    void reset();

    // The folder every stored file of the client lives under; created on demand.
    QString dataDir() const;

private:
    Settings();
    QVariantMap m_values;
};

} // namespace platform
