#include "HostilePictures.h"
#include "ImageBounds.h"
#include "ImageDecoder.h"
#include "ImageReading.h"
#include "ImageStructure.h"
#include "OneCoefficientScans.h"
#include "TestSupport.h"
#include "UsualPictures.h"

#include <atomic>
#include <cmath>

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
