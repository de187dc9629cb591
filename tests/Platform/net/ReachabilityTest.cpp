#include "Reachability.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace
{

class ReachabilityTest : public ::testing::Test
{
protected:
    void TearDown() override { platform::Reachability::resetForTests(); }
};

// Loopback is up wherever the tests run and reaches a local service.
TEST_F(ReachabilityTest, LoopbackCountsAsReachableOnceMonitored)
{
    platform::Reachability::resetForTests();
    EXPECT_EQ(platform::Reachability::status(), platform::Reachability::Unknown);
    std::vector<int> heard;
    platform::Reachability::monitor([&heard](int status) { heard.push_back(status); });
    EXPECT_EQ(platform::Reachability::status(), platform::Reachability::ViaWiFi);
    // Starting to watch is no change.
    QCoreApplication::processEvents();
    EXPECT_TRUE(heard.empty());
    platform::Reachability::simulateStatusForTests(platform::Reachability::NotReachable);
    EXPECT_EQ(heard, std::vector<int> { platform::Reachability::NotReachable });
}

} // namespace
