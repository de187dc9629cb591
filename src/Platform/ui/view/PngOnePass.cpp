#include "PngOnePass.h"

#include "ImageBounds.h"

#include <QSysInfo>

#include <png.h>

#include <algorithm>
#include <cstring>

namespace ui
{

namespace
{

constexpr qsizetype kSignatureBytes = 8;

quint32 bigEndian32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

const uchar *begin(const QByteArray &bytes)
{
    return reinterpret_cast<const uchar *>(bytes.constData());
}

// Rows the reader hands over: an interlaced picture's come pass by pass,
// each pass a smaller picture (passes of no pixels are left out).
qint64 rowsHandedOver(qint64 width, qint64 height, bool interlaced)
{
    if (!interlaced)
        return height;
    static constexpr int kPasses[7][4] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 },
        { 2, 0, 4, 4 }, { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
    qint64 rows = 0;
    for (const auto &[x, y, dx, dy] : kPasses) {
        const qint64 passWidth = (width - x + dx - 1) / dx;
        const qint64 passHeight = (height - y + dy - 1) / dy;
        if (passWidth > 0 && passHeight > 0)
            rows += passHeight;
    }
    return rows;
}

// Image data (IDAT) bytes from offset at on: what the reader has not been
// handed once the rows are done.
qint64 dataFrom(const QByteArray &bytes, qsizetype at)
{
    const uchar *data = begin(bytes);
    qint64 left = 0;
    for (qsizetype chunk = kSignatureBytes; chunk + 12 <= bytes.size();) {
        const qint64 length = bigEndian32(data + chunk);
        const qint64 bodyEnd = std::min<qint64>(chunk + 8 + length, bytes.size());
        if (std::memcmp(data + chunk + 4, "IDAT", 4) == 0)
            left += std::max<qint64>(0, bodyEnd - std::max<qint64>(at, chunk + 8));
        else if (std::memcmp(data + chunk + 4, "IEND", 4) == 0)
            break;
        chunk = qsizetype(bodyEnd + 4);
    }
    return left;
}

struct Decoding {
    QImage image;
    int passes = 1;
    qint64 rowsLeft = 0;
    bool dataPastRows = false;
};

[[noreturn]] void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// The reader inflates no further than one row past the last and says so:
// data that inflates past the rows refuses the file (bytes after the
// stream's end, which it skips, do not).
void onWarning(png_structp png, png_const_charp message)
{
    if (std::strncmp(message, "Extra compressed data", 21) == 0)
        static_cast<Decoding *>(png_get_progressive_ptr(png))->dataPastRows = true;
}

// Every kind of PNG of up to 8 bits a sample as 8-bit BGRA in memory
// (RGB32 or ARGB32 on a little-endian machine): palettes, low-bit grey and
// a transparent colour expanded, grey as RGB, a filler where there is no
// alpha. The pixels a plain decoder gives, in one format.
void onInfo(png_structp png, png_infop info)
{
    auto &decoding = *static_cast<Decoding *>(png_get_progressive_ptr(png));
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    if (depth > 8)
        png_error(png, "16 bits");
    const bool alpha
        = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    if (!alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);
    decoding.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "row format");
    decoding.image
        = QImage(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (decoding.image.isNull())
        png_error(png, "no memory");
    if (decoding.passes > 1)
        decoding.image.fill(0); // each pass combines into the rows
    decoding.rowsLeft = rowsHandedOver(width, height, decoding.passes > 1);
}

void onRow(png_structp png, png_bytep row, png_uint_32 number, int)
{
    auto &decoding = *static_cast<Decoding *>(png_get_progressive_ptr(png));
    if (!row || number >= png_uint_32(decoding.image.height()))
        return;
    uchar *line = decoding.image.scanLine(int(number));
    if (decoding.passes > 1)
        png_progressive_combine_row(png, line, row);
    else
        std::memcpy(line, row, size_t(decoding.image.width()) * 4);
    --decoding.rowsLeft;
}

// Hands the bytes over piece by piece from at, until the rows are done;
// false when the reader failed or keepGoing said no. No object with a
// destructor lives here: an error jumps out of the reader to the setjmp.
bool handOver(png_structp png, png_infop info, const QByteArray &bytes,
    const std::function<bool()> &keepGoing, Decoding &decoding, qsizetype &at)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_progressive_read_fn(png, &decoding, onInfo, onRow, nullptr);
    while (at < bytes.size() && (decoding.image.isNull() || decoding.rowsLeft > 0)) {
        if (!keepGoing())
            return false;
        const qsizetype piece = std::min(PngOnePass::kPieceBytes, bytes.size() - at);
        png_process_data(png, info, const_cast<png_bytep>(begin(bytes) + at), size_t(piece));
        at += piece;
    }
    return !decoding.image.isNull() && decoding.rowsLeft <= 0;
}

} // namespace

bool PngOnePass::takes(const QByteArray &bytes, const QSize &shown)
{
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return false;
    const uchar *data = begin(bytes);
    constexpr uchar kSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    if (bytes.size() < kSignatureBytes + 8 + 13 || std::memcmp(data, kSignature, 8) != 0
        || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const quint32 width = bigEndian32(data + 16);
    const quint32 height = bigEndian32(data + 20);
    const int depth = data[24];
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX || depth > 8)
        return false;
    const QSize canvas { int(width), int(height) };
    return ImageBounds::decodeSize(canvas, shown) == canvas;
}

QImage PngOnePass::decode(const QByteArray &bytes, const std::function<bool()> &keepGoing)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    Decoding decoding;
    qsizetype at = 0;
    const bool done = info && handOver(png, info, bytes, keepGoing, decoding, at);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!done || decoding.dataPastRows || dataFrom(bytes, at) > kMostDataPastRows)
        return {};
    return decoding.image;
}

} // namespace ui
