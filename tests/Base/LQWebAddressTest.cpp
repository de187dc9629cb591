/*
 * Checks how web addresses are prepared for loading and how the client's own links are recognised.
 * The first part needs two pieces of shared state: the list of service domains in the settings and
 * the signed-in account in the cache store. The fixture sets the domains and clears the store,
 * signIn() fills the store, and the address is then passed through and compared as text.
 * Recognising links needs just the address.
 */
#include "LQWebAddress.h"
#include "LQCacheDataShare.h"
#include "LQUserInfosModel.h"
#include "LQUserVerifyModel.h"
#include "Settings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{

class LQWebAddressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts each test with nobody signed in.
        LQCacheDataShare::resetShareStore();
        platform::Settings::shared().set("service-domains", "lq.example,127.0.0.1");
    }
    void TearDown() override
    {
        platform::Settings::shared().set("service-domains", domains);
        LQCacheDataShare::resetShareStore();
    }
    // Initialised when the fixture object is constructed, which gtest does before SetUp, so it
    // holds the value from before the test's own domains were set.
    const QString domains = platform::Settings::shared().value("service-domains");
    // Fills both the verification record, which carries the token, and the user details, with the
    // same uid in each.
    static void signIn(const QString &uid, const QString &token)
    {
        auto *store = LQCacheDataShare::shareStore();
        store->setUserVerifyInfo(
            LQUserVerifyModel::initWithUUID("uuid", "ssid", "13800000000", uid, token));
        auto details = std::make_shared<LQUserInfosModel>();
        details->uid = uid;
        store->setUserDetailInfo(details);
    }
};

TEST_F(LQWebAddressTest, CredentialsGoEscapedToTheServicesOwnHostsOnly)
{
    signIn("10001", "a+b/c=d&e");
    // The token contains characters that have a meaning in a query, so + becomes %2B, / becomes
    // %2F, = becomes %3D and & becomes %26.
    const QString creds = "uid=10001&token=a%2Bb%2Fc%3Dd%26e";
    // The rows cover a subdomain, a port, white space around the address, a query already there
    // and a fragment, which must stay last. Credentials already in the address are not added
    // twice, and if just the uid is there, the token alone is added. A host matches by whole
    // labels, so notlq.example does not count as lq.example.
    const struct {
        QString given;
        QString loaded;
    } cases[] = {
        { "http://lq.example/web/a.html", "http://lq.example/web/a.html?" + creds },
        { "https://m.lq.example/a.html?x=1", "https://m.lq.example/a.html?x=1&" + creds },
        { " http://127.0.0.1:8080/a.html\n", "http://127.0.0.1:8080/a.html?" + creds },
        { "http://lq.example/a.html#top", "http://lq.example/a.html?" + creds + "#top" },
        { "http://lq.example/a.html?uid=10001&token=a%2Bb%2Fc%3Dd%26e",
            "http://lq.example/a.html?" + creds },
        { "http://lq.example/a.html?uid=10001",
            "http://lq.example/a.html?uid=10001&token=a%2Bb%2Fc%3Dd%26e" },
        // Other sites, however they name the service.
        { "http://other.example/a.html", "http://other.example/a.html" },
        { "http://other.example/lq.example/a.html?h=lq.example",
            "http://other.example/lq.example/a.html?h=lq.example" },
        { "http://lq.example.other.example/a.html", "http://lq.example.other.example/a.html" },
        { "http://notlq.example/a.html", "http://notlq.example/a.html" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LQWebAddress::addressToLoad(c.given), c.loaded) << c.given.toStdString();
}

TEST_F(LQWebAddressTest, NobodySignedInAddsNothing)
{
    // The host is one of the service's own, so the missing account is the one reason for leaving
    // the address alone.
    EXPECT_EQ(LQWebAddress::addressToLoad("http://lq.example/a.html"), "http://lq.example/a.html");
}

TEST_F(LQWebAddressTest, TheClientsOwnLinksAreKnownByTheirEnding)
{
    using Kind = LQWebAddress::SpecialLink::Kind;
    // The ending decides the kind. The id is taken when the last part of the path has the form
    // anchor_10001_zone; my_anchor_10001_zone keeps its kind but gives an empty id. A bare "zone"
    // without the underscore is no link, and an underscore in the host does not count.
    const struct {
        QString address;
        Kind kind;
        QString id;
    } cases[] = {
        { "http://lq.example/web/anchor_10001_zone", Kind::Zone, "10001" },
        { "http://lq.example/web/live_20001_room", Kind::Room, "20001" },
        { "http://lq.example/web/my_anchor_10001_zone", Kind::Zone, "" },
        { "http://lq.example/web/__room", Kind::Room, "" },
        { "http://lq.example/a_lockWx", Kind::LockWx, "" },
        { "http://lq.example/diamond_recharge", Kind::Recharge, "" },
        { "http://lq.example/web/zone", Kind::None, "" },
        { "http://lq.example/about.html", Kind::None, "" },
        // By the path alone: a query or a fragment names no link.
        { "http://lq.example/anchor_10001_zone?x=1", Kind::Zone, "10001" },
        { "http://lq.example/about.html?next=account_lockWx", Kind::None, "" },
        { "http://lq.example/about.html?pay=diamond_recharge", Kind::None, "" },
        { "http://lq.example/about.html#live_20001_room", Kind::None, "" },
        { "http://other.example/a?x=1&y=_zone", Kind::None, "" },
        { "http://a_5.example/web/x_zone", Kind::Zone, "" },
    };
    for (const auto &c : cases) {
        const LQWebAddress::SpecialLink link = LQWebAddress::specialLink(c.address);
        EXPECT_EQ(link.kind, c.kind) << c.address.toStdString();
        EXPECT_EQ(link.id, c.id) << c.address.toStdString();
    }
}

} // namespace
