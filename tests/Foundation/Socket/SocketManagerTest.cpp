/*
 * Checks how the socket manager connects, retries, drops and reads, with a fake network in place
 * of sockets and a clock moved by hand. The fixture is both the manager's delegate and its status
 * monitor, so its lists hold what the manager reported. A test plays the server on the newest
 * attempt through accept, deliver and end, then moves the clock with advance to let time-outs and
 * pauses run.
 */
#include "FakeNetwork.h"
#include "LQSocketManager.h"

#include "TestSupport.h"

namespace
{

class SocketManagerTest : public lqtest::ClockTest, public LQSocketDelegate
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        manager->setDelegate(this);
        manager->monitorSocketStatus([this](int status) { statuses << status; });
    }
    void socketAcceptMessageWithData(const QByteArray &data, long tag) override
    {
        received += data;
        EXPECT_EQ(tag, 100);
    }

    FakeNetwork net;
    // Declared after net and so destroyed before it, while the fake network still exists.
    std::unique_ptr<LQSocketManager> manager = LQSocketManager::socket();
    QList<int> statuses;
    QList<bool> callbacks;
    QByteArray received;
};

TEST_F(SocketManagerTest, FourFailedAttemptsGiveThreeThreeThreeZero)
{
    manager->socketConnectWithHost("10.0.0.9", 5000, [this](bool ok) { callbacks << ok; });
    advance(20'000);
    EXPECT_EQ(statuses, QList<int>({ 3, 3, 3, 0 }));
    EXPECT_EQ(net.attempts.size(), 4);
    EXPECT_EQ(callbacks, QList<bool>({ false }))
        << "the caller hears once, when the last try failed";
    // With the 1.0 s time-out and the 1.0 s pause the last status is 7 s in.
    EXPECT_EQ(platform::RunLoop::main().pendingCount(), 0);
}

TEST_F(SocketManagerTest, AConnectCallIsAnsweredByTheTryThatSucceeds)
{
    manager->socketConnectWithHost("10.0.0.9", 5000, [this](bool ok) { callbacks << ok; });
    advance(1000 + 1000); // the first try times out, the second starts
    EXPECT_TRUE(callbacks.isEmpty());
    net.last()->accept();
    EXPECT_EQ(callbacks, QList<bool>({ true }));
    net.last()->end("closed by peer");
    advance(20'000);
    EXPECT_EQ(callbacks, QList<bool>({ true })) << "a later drop answers nobody";
}

TEST_F(SocketManagerTest, GaveUpAfterExactlySevenSeconds)
{
    manager->socketConnectWithHost("10.0.0.9", 5000, nullptr);
    // Tries start at 0, 2, 4 and 6 s and each fails 1 s later. At 6999 ms the failures at 1, 3 and
    // 5 s have been reported as 3; the fourth, due 1 ms later, ends the retries with 0.
    advance(6999);
    EXPECT_EQ(statuses, QList<int>({ 3, 3, 3 }));
    advance(1);
    EXPECT_EQ(statuses, QList<int>({ 3, 3, 3, 0 }));
}

TEST_F(SocketManagerTest, ADropReconnectsAndASuccessRestartsTheCount)
{
    manager->socketConnectWithHost("127.0.0.1", 5000, [this](bool ok) { callbacks << ok; });
    net.last()->accept();
    EXPECT_EQ(callbacks, QList<bool>({ true }));
    EXPECT_EQ(statuses, QList<int>({ 2 }));
    EXPECT_EQ(net.last()->readsQueued, 1);

    for (int round = 0; round < 3; ++round) {
        net.last()->end("closed by peer");
        advance(1000);
        net.last()->accept();
    }
    EXPECT_EQ(statuses, QList<int>({ 2, 3, 2, 3, 2, 3, 2 }));
    EXPECT_EQ(callbacks.size(), 1);
}

TEST_F(SocketManagerTest, CutOffIsSilentButAScheduledReconnectionStillRuns)
{
    manager->socketConnectWithHost("127.0.0.1", 5000, nullptr);
    net.last()->accept();
    manager->cutOffSocket();
    EXPECT_FALSE(manager->isConnected());
    advance(5000);
    EXPECT_EQ(statuses, QList<int>({ 2 }));

    manager->socketReconnectWithBlock(nullptr);
    net.last()->accept();
    net.last()->end("closed by peer");
    // The drop has already scheduled a retry, and cutting off does not cancel it: the third
    // attempt starts 1 s later.
    manager->cutOffSocket();
    advance(1000);
    EXPECT_EQ(net.attempts.size(), 3) << "the reconnection scheduled before the cut-off";

    // Sign-out forgets it.
    net.last()->end("refused");
    manager->cutOffSocket();
    // The refusal scheduled another retry, which would outlive the cut-off as above; this call is
    // what stops it.
    manager->cancelScheduledReconnect();
    advance(5000);
    EXPECT_EQ(net.attempts.size(), 3);
}

TEST_F(SocketManagerTest, ReadsAreHandedOnAndWritesGoOut)
{
    manager->sendSocketData("early", 100);
    EXPECT_TRUE(logLines.last().contains("mSocket对象为空"));
    manager->socketConnectWithHost("127.0.0.1", 5000, nullptr);
    net.last()->accept();
    net.last()->deliver("abc");
    net.last()->deliver("def");
    EXPECT_EQ(received, QByteArray("abcdef"));
    // One read is queued on connecting and one more after each of the two deliveries.
    EXPECT_EQ(net.last()->readsQueued, 3) << "reading never stops";
    manager->sendSocketData("xyz", 100);
    manager->sendSocketData({}, 100);
    // Neither the text sent before connecting nor the empty one leaves anything here.
    EXPECT_EQ(net.last()->written, QByteArray("xyz"));
}

TEST_F(SocketManagerTest, BadAddressesNeverCallBack)
{
    for (auto [host, port] :
        { std::pair<QString, int> { "", 80 }, { "127.0.0.1", 0 }, { "127.0.0.1", -3 } }) {
        manager->socketConnectWithHost(host, port, [this](bool ok) { callbacks << ok; });
        EXPECT_TRUE(logLines.last().contains("host或port为空"));
    }
    // The block is not called even to report the refusal, so a caller can't wait for it. The 10 s
    // show that no retry was scheduled either.
    advance(10'000);
    EXPECT_TRUE(net.attempts.isEmpty());
    EXPECT_TRUE(callbacks.isEmpty());
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(SocketManagerTest, ResetBehavesAsADrop)
{
    manager->socketConnectWithHost("127.0.0.1", 5000, nullptr);
    net.last()->accept();
    // Unlike a cut-off, a reset is reported as 3 and followed by a reconnection after the pause.
    manager->resetConnection();
    EXPECT_FALSE(manager->isConnected());
    advance(1000);
    net.last()->accept();
    EXPECT_EQ(statuses, QList<int>({ 2, 3, 2 }));
}

} // namespace
