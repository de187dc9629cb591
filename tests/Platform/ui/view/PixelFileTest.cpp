/*
 * Checks a picture cache kept in single files, by writing small pictures into a temporary folder
 * and reading them back under a key. The first test takes its key from a real source file, then
 * replaces that file to see the stored picture turned down. The second makes up a key and spoils
 * either the file or the key, one way a round, writing a good file at both ends of the round.
 * Pictures go in unpremultiplied and are compared premultiplied, so the conversion is tested along
 * with the storage.
 */
#include "UiTestSupport.h"

#include "PixelFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace
{

// Alternates alpha 255 and 90 in a chequerboard, so that premultiplying changes the stored values:
// blue 200 at alpha 90 becomes 71.
QImage pixelFileTestPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(x * 9, y * 7, 200, (x + y) % 2 ? 255 : 90));
    return picture;
}

// The exclusive-or changes the byte whatever its value. A failed assertion here leaves just this
// helper, and the calling test goes on.
void flipByte(const QString &path, qint64 offset)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    char byte = 0;
    ASSERT_TRUE(file.getChar(&byte));
    // Reading the byte moved the position on by one, so it has to go back before the write.
    ASSERT_TRUE(file.seek(offset));
    ASSERT_TRUE(file.putChar(char(byte ^ 0x10)));
}

} // namespace

// What is read back is what was written, premultiplied, for the key it was
// made with: the source file's size and time, and the size it was made for.
TEST(PixelFile, ReadsBackWhatItKept)
{
    QTemporaryDir dir;
    // Nothing here makes the Caches folder, so the write has to.
    const QString path = dir.filePath(QStringLiteral("Caches/picture.pixels"));
    const QString sourcePath = dir.filePath(QStringLiteral("source.png"));
    EXPECT_EQ(ui::PixelFile::keyOf(sourcePath, QSize(7, 5)).sourceBytes, -1);
    const QImage picture = pixelFileTestPicture(7, 5);
    ASSERT_TRUE(picture.save(sourcePath));
    const ui::PixelFile::Key key = ui::PixelFile::keyOf(sourcePath, QSize(20, 30));
    EXPECT_EQ(key.sourceBytes, QFileInfo(sourcePath).size());

    ASSERT_TRUE(ui::PixelFile::write(path, key, picture));
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(path) & others, 0);
    const QImage read = ui::PixelFile::read(path, key);
    EXPECT_EQ(read.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(read, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // A key made afresh from the untouched source must equal the stored one.
    EXPECT_EQ(ui::PixelFile::read(path, ui::PixelFile::keyOf(sourcePath, QSize(20, 30))), read);

    // One row more than before, and the key is made again after saving to pick up the new file's
    // size and time.
    ASSERT_TRUE(pixelFileTestPicture(7, 6).save(sourcePath));
    EXPECT_TRUE(ui::PixelFile::read(path, ui::PixelFile::keyOf(sourcePath, QSize(20, 30))).isNull())
        << "the source changed";
}

// A file that is not exactly what was asked for is not shown; writing it
// again makes it good. Read for any size, only the size it was made for may
// differ, and the read says which it was.
TEST(PixelFile, AnyFileThatDoesNotMatchReadsAsNothingUntilWrittenAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.pixels"));
    const QImage picture = pixelFileTestPicture(9, 6);
    const ui::PixelFile::Key key { 1234, 5678, QSize(40, 50) };
    constexpr qint64 kHeaderBytes = 64;
    // 64 + 216 = 280 bytes, with no padding between rows. The changed pixel below is number 13, at
    // x 4, y 1, since a row holds 9.
    const qint64 fileBytes = kHeaderBytes + 9 * 6 * 4;
    const struct {
        const char *name;
        std::function<void(ui::PixelFile::Key &)> spoil;
        bool readForAnySize = false;
    } cases[] = {
        { "missing", [&](auto &) { QFile::remove(path); } },
        { "empty", [&](auto &) { QFile(path).resize(0); } },
        { "a byte short", [&](auto &) { QFile(path).resize(fileBytes - 1); } },
        { "a byte long", [&](auto &) { QFile(path).resize(fileBytes + 1); } },
        { "a pixel changed", [&](auto &) { flipByte(path, kHeaderBytes + 4 * 13 + 2); } },
        { "the last pixel changed", [&](auto &) { flipByte(path, fileBytes - 1); } },
        { "the width changed", [&](auto &) { flipByte(path, 8); } },
        { "a spare header byte changed", [&](auto &) { flipByte(path, 44); } },
        { "the mark changed", [&](auto &) { flipByte(path, 0); } },
        { "the source grew", [](auto &k) { ++k.sourceBytes; } },
        { "the source was touched", [](auto &k) { ++k.sourceModifiedNs; } },
        { "the source is gone", [](auto &k) { k.sourceBytes = -1; } },
        { "made for another size", [](auto &k) { k.madeFor.rwidth() += 1; }, true },
        { "made for no size", [](auto &k) { k.madeFor = QSize(); }, true },
    };
    const QImage premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const auto &c : cases) {
        ASSERT_TRUE(ui::PixelFile::write(path, key, picture)) << c.name;
        ASSERT_EQ(QFileInfo(path).size(), fileBytes) << c.name;
        // The spoiling works on a copy, so the good key is still there for writing the file again.
        ui::PixelFile::Key asked = key;
        c.spoil(asked);
        EXPECT_TRUE(ui::PixelFile::read(path, asked).isNull()) << c.name;
        // This follows a refused read of the same file, so a refusal must leave the file in place
        // for the two size cases to pass.
        const ui::PixelFile::Found found = ui::PixelFile::readMadeForAnySize(path, asked);
        EXPECT_EQ(found.image, c.readForAnySize ? premultiplied : QImage()) << c.name;
        // The size reported is the stored 40 by 50, not the 41 by 50 or the invalid size asked
        // for.
        EXPECT_EQ(found.madeFor, c.readForAnySize ? key.madeFor : QSize()) << c.name;
        ASSERT_TRUE(ui::PixelFile::write(path, key, picture)) << c.name;
        EXPECT_EQ(ui::PixelFile::read(path, key), premultiplied) << c.name;
    }
}
