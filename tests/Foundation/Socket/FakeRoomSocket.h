#pragma once

// The room socket connected to a fake network, counting the likes (11003)
// that went out. Made once the test's clock is set up, gone before it ends.
#include "FakeNetwork.h"
#include "LQSocketBarCenter.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageModel.h"
#include "LQSocketMessageQueue.h"
#include "LQSocketSession.h"

#include <utility>

class FakeRoomSocket
{
public:
    FakeRoomSocket()
    {
        LQSocketSession::setProvider([] {
            return LQSocketCredentials { "3000000000", "tk", "DEVICE", "" };
        });
        LQSocketMessageCenter::resetInstance();
        LQSocketBarCenter::resetInstance();
        LQSocketBarCenter::socketConnectWithHost("127.0.0.1", 9100, nullptr);
        net.last()->accept();
        likesSent();
    }
    ~FakeRoomSocket()
    {
        LQSocketMessageCenter::resetInstance();
        LQSocketBarCenter::resetInstance();
        LQSocketSession::setProvider({});
    }
    FakeRoomSocket(const FakeRoomSocket &) = delete;
    FakeRoomSocket &operator=(const FakeRoomSocket &) = delete;

    // The likes written since the last call.
    int likesSent()
    {
        LQSocketMessageQueue queue;
        queue.addAcceptMessageWithData(std::exchange(net.last()->written, {}));
        int likes = 0;
        while (queue.isHaveAcceptMessage())
            likes += queue.readAcceptMessage()->cid == 11003;
        return likes;
    }

    FakeNetwork net;
};
