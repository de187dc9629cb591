#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace platform
{

// Whole-file writes that a crash cannot tear: the bytes go to a temporary
// file beside the target, which then replaces it in one rename. A reader sees
// the old file or the new one, never a mix.
class AtomicFile
{
public:
    static constexpr QFileDevice::Permissions kOwnerOnly
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    static bool write(const QString &path, const QByteArray &bytes,
        QFileDevice::Permissions permissions = kOwnerOnly, QString *error = nullptr);
};

} // namespace platform
