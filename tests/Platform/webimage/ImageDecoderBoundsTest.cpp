#include "HostilePictures.h"
#include "ImageBounds.h"
#include "ImageDecoder.h"
#include "ImageReading.h"
#include "ImageStructure.h"
#include "OneCoefficientScans.h"
#include "PngOnePass.h"
#include "TestSupport.h"
#include "UsualPictures.h"

#include <png.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace
{

constexpr QSize kPhoto(4096, 3072);
constexpr QSize kLargest = ui::ImageBounds::kLargestShown;

using lqtest::encoded;
using lqtest::photo;

// A PNG carrying compressed text chunks of that many zeros each.
QByteArray pngWithText(int chunks, qint64 zeros)
{
    QByteArray png = encoded(photo({ 40, 30 }), "PNG");
    QByteArray text;
    for (int i = 0; i < chunks; ++i) {
        QByteArray chunk;
        lqtest::hostile::appendChunk(
            chunk, "zTXt", QByteArray("Comment\0\0", 9) + lqtest::hostile::zeroStream(zeros));
        text += chunk;
    }
    return png.insert(8 + 25, text); // after the header chunk
}

// Each road, the same answer: refused before any decoding, or a picture of
// the size expected.
void expectDecoded(
    const char *name, const QByteArray &bytes, const QSize &decoded, const QSize &shown = kLargest)
{
    SCOPED_TRACE(name);
    const QSize none(0, 0); // a null picture's
    const QSize expected = decoded.isEmpty() ? none : decoded;
    EXPECT_EQ(ui::ImageStructure::of(bytes).admitted, !decoded.isEmpty())
        << bytes.size() << " bytes";
    EXPECT_EQ(ui::ImageDecoder::decode(bytes, shown).bitmap().size(), expected);
    EXPECT_EQ(ui::ImageBounds::read(bytes, shown).size(), expected);
    const auto frames = ui::ImageDecoder::decodeFrames(bytes, {}, shown);
    EXPECT_EQ(frames.images.isEmpty() ? none : frames.images.first().bitmap().size(), expected);
}

// Files of a few kilobytes asking a decoder for minutes of work are refused
// from their structure, before any decoding; the same files within the
// bounds, and usual ones, decode as before.
TEST(ImageDecoderBoundsTest, PicturesAskingForMinutesOfWorkAreRefusedBeforeDecoding)
{
    // The scans of empty blocks the work budget allows over the photo's canvas.
    constexpr int kMost = int(ui::ImageStructure::kMostJpegScanBlocks
        / ((kPhoto.width() / 8) * (kPhoto.height() / 8)
            + ui::ImageStructure::kJpegScanStartBlocks));
    const QSize small(64, 64);
    const QSize screen(1200, 900);
    const struct {
        const char *name;
        QByteArray bytes;
        QSize decoded; // empty: refused
    } cases[] = {
        { "a 4096 x 3072 JPEG of 400 empty scans", lqtest::manyScanJpeg(kPhoto, 400), {} },
        { "the same of as many scans as allowed", lqtest::manyScanJpeg(kPhoto, kMost),
            { 2048, 1536 } },
        { "a progressive photo", encoded(photo(kPhoto), "JPEG", true), { 2048, 1536 } },
        { "a 1200 x 900 photo of one coefficient a scan (192 scans)",
            lqtest::oneCoefficientScansJpeg(photo(screen)), screen },
        // Many scans of few blocks are little work: tens of milliseconds.
        { "a 64 x 64 JPEG of 80,000 empty scans", lqtest::manyScanJpeg(small, 80'000), small },
        { "a 64 x 64 PNG whose data inflates to 64 MB", lqtest::zeroPng(small, 0, 64 << 20), {} },
        { "a 64 x 64 PNG whose data is its rows",
            lqtest::zeroPng(small, 0, lqtest::pngRowBytes(small, 1)), small },
        { "a PNG photo", encoded(photo({ 300, 200 }), "PNG"), { 300, 200 } },
        { "a PNG of 5 text chunks of 3 MB each", pngWithText(5, 3 << 20), {} },
        { "a PNG of 2 text chunks of 64 KB each", pngWithText(2, 64 << 10), { 40, 30 } },
    };
    for (const auto &c : cases)
        expectDecoded(c.name, c.bytes, c.decoded);
}

// An icon's directory tells 256 x 256 at most; the PNG inside decodes at its
// own size: it is held to the canvas budget and fitted to the size shown
// as any other picture.
TEST(ImageDecoderBoundsTest, AnIconIsBoundedByThePictureItHolds)
{
    const auto icon = [](const QSize &size) {
        return lqtest::iconWithPng(lqtest::zeroPng(size, 2, lqtest::pngRowBytes(size, 3)));
    };
    const QByteArray huge = icon({ 5000, 5000 });
    EXPECT_LT(huge.size(), 100 * 1024) << "a few kilobytes";
    expectDecoded("a 5000 x 5000 PNG inside", huge, {});
    expectDecoded("a 3000 x 1500 PNG inside", icon({ 3000, 1500 }), { 2048, 1024 });
    expectDecoded("a 400 x 200 PNG inside, shown in 100 x 100", icon({ 400, 200 }), { 100, 50 },
        { 100, 100 });
    expectDecoded(
        "a 32 x 32 PNG inside", lqtest::iconWithPng(encoded(photo({ 32, 32 }), "PNG")), { 32, 32 });
}

// Decibels of peak signal to noise, over the three colour channels.
double psnr(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double squares = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < x.width() * 3; ++i) {
            const double d = double(x.constScanLine(row)[i]) - y.constScanLine(row)[i];
            squares += d * d;
        }
    const double mean = squares / (double(x.width()) * x.height() * 3);
    return 10 * std::log10(255.0 * 255.0 / mean);
}

// A picture written one coefficient a scan asks for the work of every block
// once per coefficient, no more than any decoder of it does: it is shown
// whole, as close to its source as its encoding.
TEST(ImageDecoderBoundsTest, APictureOfOneCoefficientAScanIsShownWhole)
{
    const QImage source = photo({ 1200, 900 });
    const QByteArray bytes = lqtest::oneCoefficientScansJpeg(source);
    ASSERT_EQ(bytes.count(QByteArray("\xFF\xDA", 2)), 192) << "scans";
    const QImage shown = ui::ImageDecoder::decode(bytes).bitmap();
    ASSERT_EQ(shown.size(), source.size());
    EXPECT_GT(psnr(shown, source), 40);
}

// A PNG written by libpng of a kind Qt's writer does not make (interlaced,
// grey of a few bits with a transparent level), samples taken from picture.
QByteArray pngOf(const QImage &picture, int colorType, int depth, bool interlaced)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t size) {
            static_cast<QByteArray *>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char *>(data), qsizetype(size));
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), depth,
        colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_16 transparent {};
    transparent.gray = 1;
    if (colorType == PNG_COLOR_TYPE_GRAY)
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_byte> rows(rowBytes * size_t(picture.height()));
    std::vector<png_bytep> starts;
    for (int y = 0; y < picture.height(); ++y) {
        png_bytep row = rows.data() + rowBytes * size_t(y);
        starts.push_back(row);
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const int samples[] = { qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel) };
            const int greyAlpha[] = { qGray(pixel), qAlpha(pixel) };
            if (colorType == PNG_COLOR_TYPE_GRAY) { // packed, most significant first
                const int perByte = 8 / depth;
                row[x / perByte]
                    |= png_byte((qGray(pixel) >> (8 - depth)) << (8 - depth * (x % perByte + 1)));
            } else {
                for (int c = 0; c < channels; ++c)
                    row[x * channels + c] = png_byte(channels == 2 ? greyAlpha[c] : samples[c]);
            }
        }
    }
    png_write_image(png, starts.data()); // each pass of an interlaced one
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Alpha varying across the picture, as a cut-out's.
QImage withAlpha(const QImage &picture)
{
    QImage cutOut = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cutOut.height(); ++y)
        for (int x = 0; x < cutOut.width(); ++x)
            cutOut.setPixel(
                x, y, (cutOut.pixel(x, y) & 0xffffff) | uint((x * 7 + y * 3) % 256) << 24);
    return cutOut;
}

// A PNG's data is checked as it is decoded, in one pass: every kind of PNG
// comes out with the pixels of a decoding that checks nothing.
TEST(ImageDecoderBoundsTest, APngDecodedInOnePassHasThePixelsOfAPlainDecoding)
{
    const QImage picture = photo({ 61, 43 }); // interlace passes of uneven sizes
    const QImage cutOut = withAlpha(picture);
    const struct {
        const char *name;
        QByteArray bytes;
        bool onePass;
    } cases[] = {
        { "RGB", encoded(picture, "PNG"), true },
        { "RGBA", encoded(cutOut, "PNG"), true },
        { "grey", encoded(picture.convertToFormat(QImage::Format_Grayscale8), "PNG"), true },
        { "a palette", encoded(picture.convertToFormat(QImage::Format_Indexed8), "PNG"), true },
        { "a palette with alpha", encoded(cutOut.convertToFormat(QImage::Format_Indexed8), "PNG"),
            true },
        { "one bit", encoded(picture.convertToFormat(QImage::Format_Mono), "PNG"), true },
        { "RGB interlaced", pngOf(picture, PNG_COLOR_TYPE_RGB, 8, true), true },
        { "RGBA interlaced", pngOf(cutOut, PNG_COLOR_TYPE_RGBA, 8, true), true },
        { "grey and alpha", pngOf(cutOut, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false), true },
        { "2-bit grey, a level transparent", pngOf(picture, PNG_COLOR_TYPE_GRAY, 2, false), true },
        { "4-bit grey interlaced, a level transparent",
            pngOf(picture, PNG_COLOR_TYPE_GRAY, 4, true), true },
        { "16 bits a sample, decoded by the reader",
            encoded(cutOut.convertToFormat(QImage::Format_RGBA64), "PNG"), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage plain = QImage::fromData(c.bytes);
        ASSERT_FALSE(plain.isNull());
        plain.convertTo(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(ui::ImageReading(c.bytes).readsInOnePass(), c.onePass);
        EXPECT_EQ(ui::ImageDecoder::decode(c.bytes).bitmap(), plain);
        const auto frames = ui::ImageDecoder::decodeFrames(c.bytes);
        ASSERT_EQ(frames.images.size(), 1);
        EXPECT_EQ(frames.images.first().bitmap(), plain);
    }
    EXPECT_FALSE(ui::ImageReading(encoded(picture, "PNG"), { 30, 30 }).readsInOnePass())
        << "larger than shown: the reader decodes it smaller";
}

std::atomic_int g_pieces = 0;

// Each bomb of the bounds, its data left to the decoding: refused once its
// rows are done, what it holds past them neither inflated nor handed over
// (the decoding asks whether to go on before each piece).
TEST(ImageDecoderBoundsTest, APngInflatingPastItsRowsIsRefusedOnceTheyAreDone)
{
    const QSize small(64, 64);
    const QSize large(1000, 700);
    const qint64 largeRows = lqtest::pngRowBytes(large, 3);
    const struct {
        const char *name;
        QByteArray bytes;
        bool refused;
    } cases[] = {
        { "64 x 64 inflating to 64 MB", lqtest::zeroPng(small, 0, 64 << 20), true },
        { "64 x 64 inflating to 4 GB", lqtest::zeroPng(small, 0, 4LL << 30), true },
        { "1000 x 700 RGB and 4 MB more in the piece its rows end in",
            lqtest::zeroPng(large, 2, largeRows + (4 << 20)), true },
        { "1000 x 700 RGB and a little more", lqtest::zeroPng(large, 2, largeRows + 100), true },
        { "64 x 64, its rows", lqtest::zeroPng(small, 0, lqtest::pngRowBytes(small, 1)), false },
        { "1000 x 700 RGB, its rows", lqtest::zeroPng(large, 2, largeRows), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ImageReading reading(c.bytes, kLargest, [] {
            ++g_pieces;
            return false;
        });
        ASSERT_TRUE(reading.readsInOnePass());
        EXPECT_TRUE(reading.isAdmitted()) << "its data is left to the decoding";
        g_pieces = 0;
        EXPECT_EQ(reading.read().isNull(), c.refused);
        EXPECT_EQ(g_pieces, 1) << "pieces handed over, of "
                               << c.bytes.size() / ui::PngOnePass::kPieceBytes + 1;
        EXPECT_EQ(ui::ImageDecoder::decode(c.bytes).bitmap().isNull(), c.refused);
    }
}

std::atomic_bool g_abandoned = false;

// The decoder cannot be interrupted: its bytes stop coming instead. What it
// made of part of them (a JPEG decoder fills in the rest) is not the picture.
TEST(ImageDecoderBoundsTest, ADecodingCutOffHalfwayGivesNothing)
{
    const QByteArray bytes = encoded(photo({ 1600, 1200 }), "JPEG", true);
    {
        ui::ImageReading whole(bytes, kLargest, [] { return false; });
        EXPECT_EQ(whole.read().size(), QSize(1600, 1200));
        EXPECT_FALSE(whole.wasCutOff());
    }
    // Abandoned once its header has been read.
    g_abandoned = false;
    ui::ImageReading cut(bytes, kLargest, [] { return g_abandoned.load(); });
    ASSERT_TRUE(cut.isAdmitted());
    ASSERT_GT(bytes.size(), 8 * 1024) << "more than the decoder reads at once (4 KB)";
    g_abandoned = true;
    EXPECT_TRUE(cut.read().isNull());
    EXPECT_TRUE(cut.wasCutOff());

    ui::ImageReading late(bytes, kLargest, nullptr, 0);
    EXPECT_TRUE(late.read().isNull()) << "past its time budget before it began";
}

} // namespace
