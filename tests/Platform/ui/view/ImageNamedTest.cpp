#include "UiTestSupport.h"

#include "Image.h"

#include <QProcess>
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

    // Letting go of what only the cache holds keeps the pictures in use.
    ui::Image::dropUnheldNamed();
    EXPECT_EQ(ui::Image::named("held").bitmap().cacheKey(), held.bitmap().cacheKey());
    EXPECT_TRUE(readAgain("e"));
    EXPECT_TRUE(readAgain("d"));
    ui::Image::setResourceDirectory(previous);
}

// named() takes a picture whose reading ahead is done, and reads one whose
// reading is not itself, rather than wait behind busy threads.
TEST(ImageNamed, TakesWhatIsReadAheadByThenAndReadsTheRest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("images")));
    QImage before(8, 6, QImage::Format_ARGB32_Premultiplied);
    before.fill(Qt::blue);
    QImage after = before;
    after.fill(Qt::green);
    const auto save = [&dir](const QImage &picture, const char *file) {
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("images/") + QLatin1String(file))));
    };
    save(before, "done@2x.png");
    save(before, "queued.png");
    const QString previous = ui::Image::resourceDirectory();
    ui::Image::setResourceDirectory(dir.path());

    QThreadPool idle;
    ui::Image::readAhead({ QStringLiteral("done"), QStringLiteral("absent") }, idle);
    idle.waitForDone();
    // Its one thread held: "queued" waits behind it.
    QThreadPool busy;
    busy.setMaxThreadCount(1);
    QSemaphore release;
    busy.start([&release] { release.acquire(); });
    ui::Image::readAhead({ QStringLiteral("queued") }, busy);
    // Which copy named() gives away tells which reading it took.
    save(after, "done@2x.png");
    save(after, "queued.png");

    const struct {
        const char *name;
        qreal scale;
        QImage expected;
    } cases[] = { { "done", 2, before }, { "queued", 1, after } };
    for (const auto &c : cases) {
        EXPECT_TRUE(ui::Image::exists(QString::fromLatin1(c.name))) << c.name;
        const ui::Image image = ui::Image::named(QString::fromLatin1(c.name));
        EXPECT_EQ(image.scale(), c.scale) << c.name;
        EXPECT_EQ(image.bitmap(), c.expected) << c.name;
        EXPECT_EQ(ui::Image::named(QString::fromLatin1(c.name)).bitmap().cacheKey(),
            image.bitmap().cacheKey())
            << c.name << " is read once";
    }
    EXPECT_TRUE(ui::Image::named(QStringLiteral("absent")).isNull());
    release.release();
    busy.waitForDone();
    ui::Image::setResourceDirectory(previous);
}

// Pictures read ahead are not read on past the application's end: a read
// begun while the program's globals go finds the picture reader's own gone,
// and the program crashes as it ends.
TEST(ImageNamed, ReadingAheadEndsWithTheApplication)
{
    QTemporaryDir dir;
    const QDir images(dir.filePath(QStringLiteral("images")));
    ASSERT_TRUE(images.mkpath(QStringLiteral(".")));
    QImage picture(1600, 1600, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgba(x, y, x + y, 255);
    }
    const QString first = images.filePath(QStringLiteral("ahead0.png"));
    ASSERT_TRUE(picture.save(first));
    // More than the pool's threads read at once, each for a while.
    constexpr int kPictures = 48;
    for (int i = 1; i < kPictures; ++i)
        ASSERT_TRUE(QFile::copy(first, images.filePath(QStringLiteral("ahead%1.png").arg(i))));

    QProcess program;
    program.start(QStringLiteral(LQ_READ_AHEAD_AT_EXIT),
        { dir.path(), QStringLiteral("-platform"), QStringLiteral("offscreen") });
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("idle"));
}
