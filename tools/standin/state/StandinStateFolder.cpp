/*
 * Keeps one JSON object per name as a file in m_dir. A missing file and an unparsable one both
 * read as an empty map, but only the second is logged; with no folder set, write() still reports
 * success.
 */
#include "StandinStateFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>

StandinStateFolder::StandinStateFolder(QString dir)
    : m_dir(std::move(dir))
{
}

QString StandinStateFolder::pathOf(const QString &name) const
{
    return QDir(m_dir).filePath(name + QStringLiteral(".json"));
}

QVariantMap StandinStateFolder::read(const QString &name) const
{
    if (!isKept())
        return {};
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Valid JSON whose top level is an array is refused here too.
    if (!document.isObject()) {
        std::fprintf(stderr, "lq-standin: %s is unreadable (%s); starting without it\n",
            qPrintable(file.fileName()), qPrintable(error.errorString()));
        return {};
    }
    return document.object().toVariantMap();
}

bool StandinStateFolder::write(const QString &name, const QVariantMap &document) const
{
    if (!isKept())
        return true;
    QSaveFile file(pathOf(name));
    // QSaveFile writes to a temporary file until commit(), so a failure at any step leaves the
    // earlier document in place.
    if (QDir().mkpath(m_dir) && file.open(QIODevice::WriteOnly)
        && file.write(QJsonDocument(QJsonObject::fromVariantMap(document)).toJson()) >= 0
        && file.commit())
        return true;
    std::fprintf(stderr, "lq-standin: cannot keep %s: %s\n", qPrintable(file.fileName()),
        qPrintable(file.errorString()));
    return false;
}
