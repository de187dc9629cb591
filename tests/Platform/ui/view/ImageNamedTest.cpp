#include "UiTestSupport.h"

#include "Image.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

// Pictures by name: the scale comes from the file's name, the bitmap is
// premultiplied, and content that is not what its name says is still read.
TEST(ImageNamed, ReadsEachKindOfFileByItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("images")));
    QImage picture(8, 6, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0, 128));
    const auto write = [&](const char *file, const char *format) {
        ASSERT_TRUE(
            picture.save(dir.filePath(QStringLiteral("images/") + QLatin1String(file)), format))
            << file;
    };
    write("twice@2x.png", "PNG");
    write("once.png", "PNG");
    write("photo.jpg", "JPEG");
    write("misnamed.jpg", "PNG");
    const QString previous = ui::Image::resourceDirectory();
    ui::Image::setResourceDirectory(dir.path());
    const struct {
        const char *name;
        qreal scale; // 0: no picture
    } cases[]
        = { { "twice", 2 }, { "once", 1 }, { "photo", 1 }, { "misnamed", 1 }, { "absent", 0 } };
    for (const auto &c : cases) {
        const ui::Image image = ui::Image::named(QString::fromLatin1(c.name));
        EXPECT_EQ(image.isNull(), c.scale == 0) << c.name;
        if (image.isNull())
            continue;
        EXPECT_EQ(image.scale(), c.scale) << c.name;
        EXPECT_EQ(image.bitmap().size(), picture.size()) << c.name;
        EXPECT_EQ(image.bitmap().format(), QImage::Format_ARGB32_Premultiplied) << c.name;
    }
    ui::Image::setResourceDirectory(previous);
}

// A picture in use is never read twice; of the pictures nothing else holds
// any more (a gift show's frames), only the latest stay, within a budget.
TEST(ImageNamed, KeepsWhatIsHeldAndOnlyTheLatestOfTheRest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("images")));
    QImage picture(512, 512, QImage::Format_ARGB32_Premultiplied); // one MiB
    picture.fill(Qt::red);
    const QStringList names { "held", "b", "c", "d", "e", "f" };
    for (const QString &name : names)
        ASSERT_TRUE(picture.save(dir.filePath("images/" + name + ".png")));
    ASSERT_GE(ui::Image::kUnheldNamedBytes, 2 * picture.sizeInBytes());
    ASSERT_LT(ui::Image::kUnheldNamedBytes, 3 * picture.sizeInBytes());
    const QString previous = ui::Image::resourceDirectory();
    ui::Image::setResourceDirectory(dir.path());
    const ui::Image held = ui::Image::named("held");
    QHash<QString, qint64> firstRead;
    for (const QString &name : names.mid(1))
        firstRead[name] = ui::Image::named(name).bitmap().cacheKey(); // let go at once
    const auto readAgain = [&](const char *name) {
        return ui::Image::named(name).bitmap().cacheKey() != firstRead.value(name);
    };
    EXPECT_EQ(ui::Image::named("held").bitmap().cacheKey(), held.bitmap().cacheKey());
    EXPECT_FALSE(readAgain("e"));
    EXPECT_FALSE(readAgain("d"));
    EXPECT_TRUE(readAgain("b"));
    ui::Image::setResourceDirectory(previous);
}

// Pictures read ahead on the pool are the ones named() would read, taken once;
// named() reads one itself rather than wait behind a busy pool.
TEST(ImageNamed, TakesWhatIsReadAheadWithoutWaitingForABusyPool)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("images")));
    QImage picture(8, 6, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255, 64));
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("images/done@2x.png"))));
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("images/queued.png"))));
    const QString previous = ui::Image::resourceDirectory();
    ui::Image::setResourceDirectory(dir.path());
    const QImage expected = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    QThreadPool &pool = *QThreadPool::globalInstance();
    ui::Image::readAhead({ QStringLiteral("done"), QStringLiteral("absent") });
    pool.waitForDone();
    // Every pool thread held: "queued" waits behind them.
    QSemaphore release;
    const int threads = pool.maxThreadCount();
    for (int i = 0; i < threads; ++i)
        pool.start([&release] { release.acquire(); });
    ui::Image::readAhead({ QStringLiteral("queued") });

    const struct {
        const char *name;
        qreal scale;
    } cases[] = { { "done", 2 }, { "queued", 1 } };
    for (const auto &c : cases) {
        EXPECT_TRUE(ui::Image::exists(QString::fromLatin1(c.name))) << c.name;
        const ui::Image image = ui::Image::named(QString::fromLatin1(c.name));
        EXPECT_EQ(image.scale(), c.scale) << c.name;
        EXPECT_EQ(image.bitmap(), expected) << c.name;
        EXPECT_EQ(ui::Image::named(QString::fromLatin1(c.name)).bitmap().cacheKey(),
            image.bitmap().cacheKey())
            << c.name << " is read once";
    }
    EXPECT_TRUE(ui::Image::named(QStringLiteral("absent")).isNull());
    release.release(threads);
    pool.waitForDone();
    ui::Image::setResourceDirectory(previous);
}
