// lq-splashpixels PICTURE PIXELS HEADER: decodes the splash once, at build
// time, with the client's own decoder, and keeps its pixels in a ui::PixelFile
// keyed by the picture's size, modification time and full size, so that a
// first start maps them instead of decoding. HEADER tells the client where
// the file is and the full size it was made for.
#include "Image.h"
#include "ImageResource.h"
#include "PixelFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: lq-splashpixels PICTURE PIXELS HEADER\n");
        return 2;
    }
    const QString picture = args.at(1);
    const QString pixels = QFileInfo(args.at(2)).absoluteFilePath();
    const QImage decoded = ui::ImageResource { picture }.read().bitmap();
    if (decoded.isNull()) {
        std::fprintf(stderr, "lq-splashpixels: cannot decode %s\n", qPrintable(picture));
        return 1;
    }
    if (!ui::PixelFile::write(pixels, ui::PixelFile::keyOf(picture, decoded.size()), decoded)) {
        std::fprintf(stderr, "lq-splashpixels: cannot write %s\n", qPrintable(pixels));
        return 1;
    }
    QSaveFile header(args.at(3));
    const QByteArray text = QStringLiteral("// Made by lq-splashpixels from %1.\n"
                                           "#pragma once\n"
                                           "#define LQ_BUILT_SPLASH_FILE \"%2\"\n"
                                           "#define LQ_BUILT_SPLASH_WIDTH %3\n"
                                           "#define LQ_BUILT_SPLASH_HEIGHT %4\n")
                                .arg(QFileInfo(picture).fileName(), pixels)
                                .arg(decoded.width())
                                .arg(decoded.height())
                                .toUtf8();
    if (!header.open(QIODevice::WriteOnly) || header.write(text) != text.size()
        || !header.commit()) {
        std::fprintf(stderr, "lq-splashpixels: cannot write %s\n", qPrintable(args.at(3)));
        return 1;
    }
    return 0;
}
