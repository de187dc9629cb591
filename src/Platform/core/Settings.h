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
        // A server's address: http or https, a host, and a port from 1 to 65535 if any.
        bool isAddress = false;
    };
    static const QList<Entry> &entries();
    static QString helpText();

    // Returns false with a one-line message for an unknown flag, a missing
    // value, an unreadable settings file or a malformed server address; the
    // settings keep their previous values then.
    bool load(const QStringList &arguments, QString *error = nullptr);
    bool loadFile(const QString &path, QString *error = nullptr);

    // Why a value cannot be a server's address, or nothing when it can.
    static QString addressProblem(const QString &value);

    QString value(const QString &key) const;
    int intValue(const QString &key) const;
    void set(const QString &key, const QString &value);
    // Back to the built-in defaults (tests).
    void reset();

    // The folder every stored file of the client lives under; created on demand.
    QString dataDir() const;

private:
    Settings();
    bool loadValues(const QStringList &arguments, QString *error);
    bool checkAddresses(QString *error) const;
    QVariantMap m_values;
};

} // namespace platform
