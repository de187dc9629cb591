#include "StandinTestSupport.h"

#include <QFile>
#include <QImage>
#include <QSet>

namespace
{

using StandinServiceTest = standintest::StandinTest;

TEST_F(StandinServiceTest, StartsOnAFreeLoopbackPortAndWritesItsPorts)
{
    EXPECT_NE(service.port("http"), 0);
    const QString path = lqtest::dataDir() + "/ports.json";
    ASSERT_TRUE(service.writePortsFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A missing key or unreadable JSON would give 0, which the first check has already ruled out
    // as the port.
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value("http").toInt(),
        service.port("http"));
}

TEST_F(StandinServiceTest, SeededEndpointRefusesARequestWithoutTheCommonParameters)
{
    const Answer answer = get(service.httpBase() + "open/open_automatic.html");
    EXPECT_EQ(answer.status, 200);
    // The refusal travels as code -3 inside a 200 answer, so the HTTP status alone can't show it.
    EXPECT_EQ(QJsonDocument::fromJson(answer.body).object().value("code").toInt(), -3);
}

TEST_F(StandinServiceTest, UnknownOrHostilePathsAreNotFound)
{
    for (const QString path : { "no/such.html", "api/../users.json", "..%2Fusers" })
        EXPECT_EQ(get(service.httpBase() + path).status, 404) << path.toStdString();
}

TEST_F(StandinServiceTest, FixedPagesAnswerAtTheirOwnPaths)
{
    const struct {
        const char *path;
        const char *title;
    } pages[] = { { "withdraw/phone/readybind.html", "绑定手机" },
        { "regulation.html", "直播管理条例" } };
    for (const auto &page : pages) {
        const Answer answer = get(service.httpBase() + page.path);
        EXPECT_EQ(answer.status, 200) << page.path;
        EXPECT_TRUE(QString::fromUtf8(answer.body).contains(QString::fromUtf8(page.title)))
            << page.path;
    }
}

TEST_F(StandinServiceTest, ImagesAreGeneratedPerKey)
{
    const Answer first = get(service.httpBase() + "comm/face/a.jpg");
    const Answer second = get(service.httpBase() + "comm/face/b.jpg");
    EXPECT_EQ(first.status, 200);
    EXPECT_FALSE(QImage::fromData(first.body, "PNG").isNull());
    EXPECT_NE(first.body, second.body);
}

TEST_F(StandinServiceTest, EveryCatalogueGiftAndEmotionHasAPictureOfItsOwn)
{
    struct List {
        const char *seed;
        const char *keyField;
    };
    QStringList keys;
    for (const List &list :
        { List { "config/gift.json", "resource" }, List { "config/expression.json", "reskey" } })
        for (const QVariant &entry : service.context().seed(list.seed).value("data").toList())
            keys << entry.toMap().value(list.keyField).toString();
    // Pins the count first, so a seed list that fails to load can't let the loop below pass with
    // nothing checked.
    ASSERT_EQ(keys.size(), 23 + 30);
    QSet<QByteArray> seen;
    for (const QString &key : std::as_const(keys)) {
        SCOPED_TRACE(key.toStdString());
        const Answer served = get(service.httpBase() + "comm/" + key);
        const QImage picture = QImage::fromData(served.body);
        ASSERT_FALSE(picture.isNull());
        // Cuts the key at its first dot: both x.png and x.gif look for images/x.png.
        const QString drawn
            = service.context().seedDir + "/images/" + key.section('.', 0, 0) + ".png";
        if (key.endsWith(".png"))
            EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32),
                QImage(drawn).convertToFormat(QImage::Format_ARGB32))
                << "the catalogue's own drawing";
        else
            EXPECT_TRUE(QFile::exists(drawn)) << "an animated key moves the drawing of its name";
        // One common 32-bit format leaves no row padding, so equal bytes mean equal pixels however
        // each file was encoded.
        const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
        const QByteArray bytes(
            reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << "no two alike";
        seen.insert(bytes);
    }
}

} // namespace
