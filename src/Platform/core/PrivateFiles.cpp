/*
 * Creates missing folders and files with their owner-only modes given at creation, prepareFile()
 * leaning on makeFolder() for the parent folder.
 */
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace platform
{

bool PrivateFiles::makeFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Walks up from the deepest folder and prepends, so parents come first: with only /a present,
    // /a/b/c yields /a/b, then /a/b/c.
    QStringList missing;
    for (QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
         !QFileInfo(folder).exists(); folder = QFileInfo(folder).path()) {
        missing.prepend(folder);
        if (QFileInfo(folder).isRoot())
            break;
    }
    for (const QString &folder : missing) {
        // Made with its mode, so it is never wider, not even for a moment.
        if (!QDir().mkdir(folder, kFolderMode) && !QFileInfo(folder).isDir())
            return false;
    }
    return QFileInfo(path).isDir();
}

bool PrivateFiles::prepareFile(const QString &path)
{
    if (!makeFolder(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (file.exists())
        return file.setPermissions(kFileMode);
    // NewOnly makes the open fail if the file appeared after the check.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFileMode);
}

} // namespace platform
