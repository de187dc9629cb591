/*
 * Checks the bytes of a voice packet, the reader that walks over them, and a client that exchanges
 * such packets over a faked connection. The client tests drive net.last() by hand: accept() brings
 * the connection up, deliver() hands in bytes, and written holds what was sent, while Collector
 * keeps the payloads called back.
 */
#include "FakeNetwork.h"
#include "LQTCPVoiceClient.h"
#include "LQVoiceDataReader.h"

#include "TestSupport.h"

namespace
{

TEST(VoicePacket, LayoutAndReading)
{
    const LQSocketVoiceModel packet("L", "Q", 7, 0x0102030405060708, -2, 3, "abc");
    const QByteArray bytes = packet.toData();
    // The header is 18 bytes, big-endian: two letters, then numbers of 2, 8 and 2 bytes and a
    // 4-byte length. The signed -2 shows as FFFE, and the payload follows.
    EXPECT_EQ(bytes, QByteArray::fromHex("4C51 0007 0102030405060708 FFFE 00000003 616263"));

    const struct {
        const char *name;
        QByteArray bytes;
        bool packet;
        QByteArray data;
    } cases[] = {
        { "whole packet", bytes, true, "abc" },
        { "len 0", LQSocketVoiceModel("L", "Q", 1, 1, 0, 0, {}).toData(), true, "" },
        { "20 bytes, len 5", LQSocketVoiceModel("L", "Q", 1, 1, 0, 5, "xy").toData(), false, {} },
        { "negative len", LQSocketVoiceModel("L", "Q", 1, 1, 0, -3, "xyz").toData(), false, {} },
        { "17 bytes", bytes.left(17), false, {} },
    };
    // No model comes from 18 + 2 bytes that claim a length of 5, from a negative length, or from
    // 17 bytes, one short of the header.
    for (const auto &c : cases) {
        LQVoiceDataReader reader(c.bytes);
        const auto model = reader.toVoiceModel();
        ASSERT_EQ(model.has_value(), c.packet) << c.name;
        if (model) {
            EXPECT_EQ(model->data, c.data) << c.name;
            EXPECT_EQ(model->toData(), c.bytes) << c.name;
        }
    }
    EXPECT_EQ(LQVoiceDataReader(bytes).toVoiceModel()->barseat, -2);
}

TEST(VoicePacket, TheReaderGoesOnWhereItStopped)
{
    LQVoiceDataReader reader(QByteArray::fromHex("0001 0002 0003"));
    EXPECT_EQ(reader.readShort(), 1);
    EXPECT_EQ(reader.readShort(), 2);
    EXPECT_EQ(reader.getIdx(), 4);
    // Two bytes are left where four are asked for: the result is 0, yet the index still moves on
    // by four, to 8.
    EXPECT_EQ(reader.readInt(), 0) << "past the end";
    EXPECT_EQ(reader.getIdx(), 8);
    EXPECT_EQ(reader.hexadecimalString(), "000100020003");
}

struct Collector : LQTCPVoiceClientDelegate {
    QList<QByteArray> packets;
    void onCallbackData(const LQSocketVoiceModel &model) override { packets << model.data; }
};

class VoiceClientTest : public lqtest::ClockTest
{
protected:
    FakeNetwork net;
    std::shared_ptr<Collector> collector = std::make_shared<Collector>();
};

TEST_F(VoiceClientTest, SendsWhileConnectedAndReadsOnePacketPerBlock)
{
    LQTCPVoiceClient client("127.0.0.1", 7000, collector);
    const LQSocketVoiceModel packet("L", "Q", 1, 10001, 2, 2, "hi");
    client.sendSocketVoiceWithModel(&packet);
    net.last()->accept();
    EXPECT_TRUE(net.last()->written.isEmpty()) << "sent while down: dropped, not kept";
    client.sendSocketVoiceWithModel(&packet);
    EXPECT_EQ(net.last()->written, packet.toData());

    net.last()->deliver(packet.toData() + packet.toData());
    EXPECT_EQ(collector->packets, QList<QByteArray>({ "hi" }));
}

TEST_F(VoiceClientTest, AConnectionNotUpAfterThreeSecondsIsReported)
{
    LQTCPVoiceClient client("127.0.0.1", 7000, collector);
    QList<int> statuses;
    client.monitorSocketStatus([&](int status) { statuses << status; });
    advance(3000);
    EXPECT_TRUE(statuses.contains(5));
}

} // namespace
