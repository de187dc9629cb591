/*
 * Checks what is added to a request before it is sent: which hosts count as the service's own, the
 * common parameters and certificate those hosts receive, query escaping and the host override. The
 * tests call the helpers directly and steer them through the shared Settings and the shared user
 * store, both process-wide, so the fixture restores them after each test. Network status is tested
 * without the fixture and resets the Reachability state itself.
 */
#include "AlphabetBase64.h"
#include "LQCacheDataShare.h"
#include "LQDeviceHelper.h"
#include "LQHttpHelper.h"
#include "LQHttpManager.h"
#include "Reachability.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QCryptographicHash>

namespace
{

class LQHttpParamsTest : public ::testing::Test
{
protected:
    // Names the hosts that count as the service's own; the expectations on hosts below depend on
    // this list.
    void SetUp() override { settings.set("service-domains", "lq.example,127.0.0.1"); }
    // The reset also drops the test data folder from the settings, so it is set again at once,
    // before the user store is reset.
    void TearDown() override
    {
        settings.reset();
        settings.set("data-dir", lqtest::dataDir());
        LQCacheDataShare::resetShareStore();
    }
    platform::Settings &settings = platform::Settings::shared();
};

TEST_F(LQHttpParamsTest, OnlyTheServicesOwnHostsCount)
{
    // Subdomains, other ports and capitals still match. The refused ones carry the name in the
    // wrong place: as a prefix of another domain, as the tail of a longer label, in the path, in
    // the query, or as user info before the @, where the real host is evil.com.
    const QList<QPair<QString, bool>> cases {
        { "http://lq.example/room/create.html", true },
        { "https://api.lq.example:8443/x", true },
        { "http://LQ.EXAMPLE/x", true },
        { "http://127.0.0.1:18080/x", true },
        { "http://lq.example.evil.com/x", false },
        { "http://evil-lq.example/x", false },
        { "http://evil.com/lq.example/x", false },
        { "http://evil.com/?next=http://lq.example", false },
        { "http://lq.example@evil.com/x", false },
        { "not a url", false },
    };
    for (const auto &[url, own] : cases)
        EXPECT_EQ(LQHttpHelper::isServiceUrl(url), own) << url.toStdString();
}

TEST_F(LQHttpParamsTest, CommonParametersGoToOwnHostsWithTheCallersKeysWinning)
{
    LQCacheDataShare::shareStore()->setUserVerifyInfo(
        LQUserVerifyModel::initWithUUID({}, {}, {}, "10001", "secret"));
    const QVariantMap own = LQHttpHelper::addFixedParams(
        { { "idfa", "mine" }, { "page", 2 } }, "http://lq.example/a");
    for (const char *key :
        { "os", "cid", "driverid", "appversion", "cert", "idfv", "model", "device" })
        EXPECT_FALSE(own.value(key).toString().isEmpty()) << key;
    EXPECT_EQ(own.value("os"), "ios");
    // Version 3.8.2 is sent as the number 382, without the dots.
    EXPECT_EQ(own.value("appversion").toInt(), 382);
    EXPECT_EQ(own.value("uid"), "10001");
    EXPECT_EQ(own.value("token"), "secret");
    // A key the caller supplies is kept rather than overwritten by the common one.
    EXPECT_EQ(own.value("idfa"), "mine");
    EXPECT_EQ(own.value("page"), 2);

    const QVariantMap foreign
        = LQHttpHelper::addFixedParams({ { "page", 2 } }, "http://lq.example.evil.com/a");
    // Compares the whole map, so one extra key sent to a foreign host is enough to fail.
    EXPECT_EQ(foreign, (QVariantMap { { "page", 2 } }));
}

TEST_F(LQHttpParamsTest, SignedOutRequestsCarryNoUidOrToken)
{
    const QVariantMap params = LQHttpHelper::addFixedParams({}, "http://lq.example/a");
    EXPECT_FALSE(params.contains("uid"));
    EXPECT_FALSE(params.contains("token"));
}

TEST_F(LQHttpParamsTest, CertificateIsTheOwnBase64OfTheLowerCaseMd5)
{
    for (const QString channel : { "", "appstore", "huawei" }) {
        settings.set("channel", channel);
        // An empty channel setting falls back to appstore, in the channel id as well as in the
        // certificate.
        const QString cid = channel.isEmpty() ? "appstore" : channel;
        EXPECT_EQ(LQDeviceHelper::getChannelId(), cid);
        // The digest covers channel id, device id and "ios382" joined without separators, for
        // instance "huawei" + id + "ios382".
        const QByteArray md5 = QCryptographicHash::hash(
            (cid + LQDeviceHelper::getTalkingDeviceID() + "ios382").toUtf8(),
            QCryptographicHash::Md5)
                                   .toHex();
        // The alphabet and padding come from the settings and must be the ones the helper uses.
        // The 32 hex characters are encoded as text, not the 16 raw digest bytes, which gives 44
        // characters instead of 24.
        const platform::AlphabetBase64 own(settings.value("base64-alphabet").toLatin1(),
            settings.value("base64-padding").at(0).toLatin1());
        EXPECT_EQ(LQDeviceHelper::getCertificate(), QString::fromLatin1(own.encode(md5)));
    }
}

TEST_F(LQHttpParamsTest, DeviceIdentifiersStayTheSameAcrossCalls)
{
    EXPECT_EQ(LQDeviceHelper::getIDFV(), LQDeviceHelper::getIDFV());
    EXPECT_EQ(LQDeviceHelper::getAppDeviceID(), LQDeviceHelper::getAppDeviceID());
    // The two identifiers are each stable, but must not be the same value.
    EXPECT_NE(LQDeviceHelper::getIDFV(), LQDeviceHelper::getAppDeviceID());
    EXPECT_EQ(LQDeviceHelper::getAppVersionSting(), "3.8.2");
    EXPECT_FALSE(LQDeviceHelper::getDriverModel().isEmpty());
}

TEST_F(LQHttpParamsTest, QueryValuesAreEscapedAndJoinedOnTheRightSeparator)
{
    // The first parameter follows a question mark, or an ampersand if the address already has a
    // query, and no parameters leave the address untouched. Reserved characters in values are
    // escaped: "a&b c" becomes a%26b%20c, so it cannot split into two parameters.
    const QList<std::tuple<QString, QVariantMap, QString>> cases {
        { "http://h/p", { { "a", 1 } }, "http://h/p?a=1" },
        { "http://h/p?x=0", { { "a", 1 } }, "http://h/p?x=0&a=1" },
        { "http://h/p", {}, "http://h/p" },
        { "http://h/p", { { "q", "a&b c" } }, "http://h/p?q=a%26b%20c" },
        { "http://h/p", { { "k", "x=1#y" } }, "http://h/p?k=x%3D1%23y" },
    };
    for (const auto &[url, params, expected] : cases)
        EXPECT_EQ(LQHttpManager::getHttUrl(url, params), expected);
    // An empty address stays empty even when there are parameters to add.
    EXPECT_TRUE(LQHttpManager::getHttUrl("", { { "a", 1 } }).isEmpty());
}

TEST_F(LQHttpParamsTest, TheHostOverrideReplacesOnlyALeadingAlternativeHost)
{
    settings.set("api-alt-hosts", "api.alt.example,test.alt.example");
    // The capitals in the host show that the match ignores case.
    const QString url = "https://API.alt.example/room/create.html";
    EXPECT_EQ(LQHttpHelper::checkRequestUrl(url), url); // no override set
    LQCacheDataShare::shareStore()->setApidns("http://10.0.0.8");
    // The override brings its own scheme, so https becomes http, while the path is kept.
    EXPECT_EQ(LQHttpHelper::checkRequestUrl(url), "http://10.0.0.8/room/create.html");
    // An alternative host inside the query is left alone, because only the start of the address is
    // compared.
    EXPECT_EQ(LQHttpHelper::checkRequestUrl("https://other.example/?h=https://api.alt.example"),
        "https://other.example/?h=https://api.alt.example");
}

TEST(LQHttpNetworkStatus, UnknownUntilMonitoredThenReported)
{
    // Status is process-wide, so an earlier test may already have started the monitoring.
    platform::Reachability::resetForTests();
    EXPECT_EQ(LQHttpHelper::getNetworkStatus(), -1);
    EXPECT_EQ(LQDeviceHelper::currentNetwork(), "Unknown");
    QList<int> seen;
    LQHttpHelper::monitorNetWorkStatus([&seen](int status) { seen << status; });
    EXPECT_EQ(LQHttpHelper::getNetworkStatus(), 2); // loopback reaches the stand-in
    platform::Reachability::simulateStatusForTests(1);
    // The list holds only the simulated change: the status 2 found at the start was not passed to
    // the callback.
    EXPECT_EQ(seen, QList<int> { 1 });
    EXPECT_EQ(LQDeviceHelper::currentNetwork(), "WWAN");
    platform::Reachability::resetForTests();
}

} // namespace
