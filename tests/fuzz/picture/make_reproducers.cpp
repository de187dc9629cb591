// Writes the hostile pictures too large to keep as seeds into the folder
// given, for the picture target's replay: a 1.2 MB progressive JPEG of 4096
// x 3072 with 40,000 scans (a minute of decoding) and a 4 MB PNG of 4096 x
// 3072 whose data inflates to 4 GB. Made at test time rather than kept:
// megabytes that take milliseconds. (The icon of a 5000 x 5000 PNG weighs
// 25 KB: it is a seed, corpus/icon_of_large_png.ico.)
#include "HostilePictures.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    const QSize photo(4096, 3072);
    const struct {
        const char *name;
        QByteArray bytes;
    } files[] = {
        { "jpeg_40000_scans.jpg", lqtest::manyScanJpeg(photo, 40'000) },
        { "png_inflating_4gb.png", lqtest::zeroPng(photo, 0, 4LL << 30) },
    };
    for (const auto &file : files) {
        QFile out(folder.filePath(QString::fromLatin1(file.name)));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", file.name);
            return 1;
        }
    }
    return 0;
}
