// Rewrites one archive with ever newer versions until it is killed.
// Usage: lq_archive_writer <path> <payload bytes>
#include "KeyedArchive.h"

#include <QVariantMap>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int size = QByteArray(argv[2]).toInt();
    std::puts("writing");
    std::fflush(stdout);
    for (int version = 1;; ++version) {
        const QVariantMap root { { "version", version },
            { "blob", QByteArray(size, char('a' + version % 26)) } };
        platform::KeyedArchive::write(path, root);
    }
}
