// Push 5000 from the message socket reaches the router with its "list", once
// per push, and only while somebody is signed in.
#include "AccountFixture.h"
#include "LQRouter.h"
#include "StandinMessageSocketServer.h"
#include "StandinOfficialPushes.h"

namespace
{

class RecommendedHostsPushTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        LQRouter::shared().recommendedHosts = [this](const QVariant &list) { lists << list; };
    }
    QList<QVariant> lists;
};

TEST_F(RecommendedHostsPushTest, EveryPushPresentsAPageWithItsList)
{
    signInAsXiaoming();
    const StandinOfficialPushes::Push hosts = StandinOfficialPushes::hostsPush(service.context());
    ASSERT_EQ(hosts.cid, 5000);
    service.messageSocket().push(10001, hosts.cid, hosts.body);
    service.messageSocket().push(10001, hosts.cid, { { "title", "没有列表" } });
    service.messageSocket().push(10001, hosts.cid, { { "list", "不是数组" } });
    // The wait ends only at a count of three, and the ASSERT stops the test otherwise, so reading
    // lists[0] to lists[2] stays in range.
    ASSERT_TRUE(lqtest::waitUntil([&] { return lists.size() == 3; }));
    EXPECT_EQ(lists[0].toList().size(), 6);
    EXPECT_FALSE(lists[1].isValid()) << "no list: the page asks for one";
    EXPECT_EQ(lists[2].toString(), "不是数组") << "passed on for the grid to log and skip";
}

} // namespace
