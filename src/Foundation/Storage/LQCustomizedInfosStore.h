#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// The common-info archive "CommonInfo.arc": one dictionary (configuration
// lists and checksums, login history) read once per run and written whole,
// atomically, after every change. Main thread only.
class LQCustomizedInfosStore
{
public:
    static LQCustomizedInfosStore *shareStore();
    // Drops the shared instance; the next use reads the file again (tests, a restart).
    static void resetShareStore();

    static void addCommonInfosWithKey(const QString &key, const QVariant &value);
    static void removeCommonInfosWithKey(const QString &key);
    static QVariant readCommonInfosWithKey(const QString &key);

    QString getAccountFilePath();
    void unarchiveAcountsFile();
    // False (and a log line) when the file was not written; memory keeps the
    // change and the next write carries it.
    bool archiveAcountsFile();

private:
    QString m_path;
    QVariantMap m_commonInfosDict;
};
