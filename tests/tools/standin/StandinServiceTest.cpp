#include "StandinTestSupport.h"

#include <QFile>
#include <QImage>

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
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value("http").toInt(),
        service.port("http"));
}

TEST_F(StandinServiceTest, SeededEndpointRefusesARequestWithoutTheCommonParameters)
{
    const Answer answer = get(service.httpBase() + "open/open_automatic.html");
    EXPECT_EQ(answer.status, 200);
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

} // namespace
