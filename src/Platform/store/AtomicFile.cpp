#include "AtomicFile.h"

#include "PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform
{

namespace
{
bool syncFolder(const QString &folder)
{
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder and say so; nothing to do there.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}
} // namespace

bool AtomicFile::write(const QString &path, const QByteArray &bytes,
    QFileDevice::Permissions permissions, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString folder = QFileInfo(path).absolutePath();
    if (!PrivateFiles::makeFolder(folder))
        return failed(QStringLiteral("cannot make the folder of %1").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    // Narrow the mode before any byte lands, so no reader ever sees it wider.
    file.setPermissions(permissions);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return failed(file.errorString());
    }
    // The bytes reach the disk before the rename, the rename before success.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return failed(QStringLiteral("cannot sync %1").arg(path));
    }
    if (!file.commit())
        return failed(file.errorString());
    if (!syncFolder(folder))
        return failed(QStringLiteral("cannot sync the folder of %1").arg(path));
    return true;
}

} // namespace platform
