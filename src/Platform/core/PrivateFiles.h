#pragma once

#include <QFileDevice>
#include <QString>

namespace platform
{

// The client's data belongs to the user alone: the folders it makes are
// 0700 and the files it writes 0600, whatever the process's umask.
class PrivateFiles
{
public:
    static constexpr QFileDevice::Permissions kFileMode
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions kFolderMode = kFileMode | QFileDevice::ExeOwner;

    // Makes the folder and its missing parents; the ones it makes are 0700.
    static bool makeFolder(const QString &path);
    // Makes the file's folder, then the file itself (empty, 0600) unless it
    // exists, whose mode it narrows: for writers that open by name (SQLite).
    static bool prepareFile(const QString &path);
};

} // namespace platform
