#include "StandinTestSupport.h"

namespace
{

using StandinAccountAndConfigTest = standintest::StandinTest;

TEST_F(StandinAccountAndConfigTest, LoginAnswersByAccount)
{
    struct Case {
        QString phone, password;
        int code;
        QStringList members;
    };
    // Two accounts answer -11, but only for the second must the reply name the platuid; -1005 must
    // come with platuid, uid and sex.
    const Case cases[] = {
        { "13800000001", "123456", 1, { "uuid", "ssid", "uid", "token" } },
        { "13800000001", "wrong", -16, {} },
        { "13900000000", "123456", -11, {} },
        { "13800000009", "123456", -11, { "platuid" } },
        { "13800000008", "123456", -1005, { "platuid", "uid", "sex" } },
    };
    for (const Case &c : cases) {
        const QVariantMap reply = post(
            "user/login.html", { { "platuid", c.phone }, { "pwd", c.password }, { "plat", "12" } });
        SCOPED_TRACE(c.phone.toStdString() + " " + c.password.toStdString());
        EXPECT_EQ(reply.value("code").toInt(), c.code);
        for (const QString &member : c.members)
            EXPECT_FALSE(reply.value(member).toString().isEmpty()) << member.toStdString();
        if (c.code != 1) {
            EXPECT_FALSE(reply.contains("token"));
        }
    }
}

TEST_F(StandinAccountAndConfigTest, ChecksumCheckFlagsOnlyWhatDiffers)
{
    auto &lists = service.configLists();
    const QVariantMap gifts = post("setting/gift.html", {});
    EXPECT_EQ(gifts.value("data").toList().size(), 23);
    EXPECT_EQ(gifts.value("giftMd5").toString(), lists.checksum("gift"));
    EXPECT_EQ(post("setting/level.html", {}).value("data").toList().size(), 40);

    QVariantMap held;
    // What a client would hold: the checksums from before the banner list changes, so the banner
    // one is stale by the time it is sent.
    for (const QString &kind : StandinConfigLists::kinds())
        held.insert(StandinConfigLists::checksumKey(kind), lists.checksum(kind));
    lists.setContent("banner", { { "data", QVariantList {} } });
    const QVariantMap flags = post("setting/settingupdate.html", held);
    // A missing flag reads as false too, so this loop accepts either; motoring below must be
    // absent altogether.
    for (const QString kind : { "recharge", "gift", "expression", "level", "splash" })
        EXPECT_FALSE(flags.value(kind).toBool()) << kind.toStdString();
    EXPECT_TRUE(flags.value("banner").toBool());
    EXPECT_FALSE(flags.contains("motoring"));
}

TEST_F(StandinAccountAndConfigTest, SocketAddressIsTheMessageSocketServer)
{
    const QVariantMap reply
        = post("sync/scoket.html", { { "uid", "10001" }, { "token", "standin-token-10001" } });
    EXPECT_EQ(reply.value("ip"), "127.0.0.1");
    EXPECT_EQ(reply.value("port").toInt(), service.port("message"));
    // Two zeros would pass the line above, as toInt() turns a missing port into 0.
    EXPECT_NE(service.port("message"), 0);
}

} // namespace
