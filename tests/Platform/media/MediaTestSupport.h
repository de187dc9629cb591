#pragma once

#include "SnapshotSupport.h"

#include "RtmpTestServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>

#include <memory>

// One nginx-rtmp server with the feeder on streams "a" and "b" for every test
// of this program that needs a live stream.
class LiveServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (s_server)
            return;
        s_server = new lqtest::RtmpTestServer();
        struct Stopper : ::testing::Environment {
            void TearDown() override
            {
                delete s_server;
                s_server = nullptr;
            }
        };
        ::testing::AddGlobalTestEnvironment(new Stopper);
        ASSERT_TRUE(s_server->start());
        ASSERT_TRUE(s_server->feed({ QStringLiteral("a"), QStringLiteral("b") }));
    }
    static lqtest::RtmpTestServer &server() { return *s_server; }
    static inline lqtest::RtmpTestServer *s_server = nullptr;
};

// Threads of this process (/proc/self/task).
inline int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

using lqtest::saveSnapshot;
