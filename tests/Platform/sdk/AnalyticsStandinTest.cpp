/*
 * Checks the analytics event file by writing through Analytics and reading the records back with
 * events(). Page views are timed on the fixture's hand-moved clock, so durations can be compared
 * exactly. Other tests append broken bytes to the same file and expect the intact records before
 * them to survive. A replacement for one msgpack allocation function notes the largest request,
 * which shows whether sizes claimed in the file are believed.
 */
#include "Analytics.h"
#include "MsgpackRecords.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <msgpack/zone.h>

using namespace platform;

// The largest block the msgpack reader asked for (its zone grows here).
static size_t g_largestZoneRequest = 0;
// Takes the place of the library function of the same name, notes the size and passes the call on,
// so parsing works as usual.
extern "C" void *msgpack_zone_malloc_expand(msgpack_zone *zone, size_t size)
{
    using Real = void *(*)(msgpack_zone *, size_t);
    // RTLD_NEXT finds the next definition after this one; a lookup from the start could return
    // this function and recurse without end. The static keeps the lookup to one.
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "msgpack_zone_malloc_expand"));
    g_largestZoneRequest = std::max(g_largestZoneRequest, size);
    return real(zone, size);
}

namespace
{

class AnalyticsStandinTest : public lqtest::ClockTest
{
protected:
    // A file of its own per test: records one test left would count in the next.
    QTemporaryDir folder;
    // Built from folder, so it must stay declared after it. The analytics-test directory does not
    // exist yet when the first record is written.
    QString path = folder.path() + "/analytics-test/events.msgpack";
};

TEST_F(AnalyticsStandinTest, SessionAndPagesAreKeptAsRecordsWithDurations)
{
    Analytics analytics(path);
    analytics.startWithAppKey("key", "appstore");
    analytics.beginLogPageView("LQLoginViewController");
    advance(1500);
    analytics.endLogPageView("LQLoginViewController");
    // An end without a begin is still recorded, with a duration of -1, which keeps it apart from a
    // real duration of 0.
    analytics.endLogPageView("NeverBegun");

    // A second object on the same path shows that the records come from the file and not from the
    // writer's memory.
    const QList<QVariantMap> events = Analytics(path).events();
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0].value("kind"), "session");
    EXPECT_EQ(events[0].value("channel"), "appstore");
    EXPECT_EQ(events[0].value("device"), Analytics::deviceId());
    EXPECT_EQ(events[1].value("kind"), "page_begin");
    EXPECT_EQ(events[2].value("page"), "LQLoginViewController");
    EXPECT_EQ(events[2].value("durationMs").toLongLong(), 1500);
    EXPECT_EQ(events[3].value("durationMs").toLongLong(), -1);
    EXPECT_EQ(events[2].value("time").toLongLong() - events[1].value("time").toLongLong(), 1500);
}

TEST_F(AnalyticsStandinTest, DeviceIdIsStableAndNotEmpty)
{
    const QString id = Analytics::deviceId();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(Analytics::deviceId(), id);
}

TEST_F(AnalyticsStandinTest, DamagedTailKeepsTheRecordsBeforeIt)
{
    Analytics analytics(path);
    analytics.beginLogPageView("A");
    analytics.beginLogPageView("B");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Five bytes are only the start of the packed record, like a write that was cut short.
    file.write(MsgpackRecords::pack({ { "kind", "page_begin" }, { "page", "C" } }).left(5));
    file.close();
    const auto events = analytics.events();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].value("page"), "B");
}

TEST_F(AnalyticsStandinTest, DeclaredSizesBeyondTheFileAskForNothing)
{
    Analytics analytics(path);
    analytics.beginLogPageView("A");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // A map of 2^32 - 1 pairs and an array of as many items, in a few bytes.
    file.write(QByteArray::fromHex("df ffffffff a1 6b dd ffffffff c0"));
    file.close();
    // Cleared just before reading, so only the requests made while parsing this file count.
    g_largestZoneRequest = 0;
    const auto events = analytics.events();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].value("page"), "A");
    // The limit is 1 MiB, far below what billions of claimed entries would take.
    EXPECT_LT(g_largestZoneRequest, size_t(1) << 20);
}

TEST_F(AnalyticsStandinTest, FileStaysBounded)
{
    Analytics analytics(path);
    const QString page(200, 'p');
    // The page names alone come to 3000 x 200 = 600000 bytes, before keys and other fields.
    for (int i = 0; i < 3000; ++i)
        analytics.beginLogPageView(page);
    EXPECT_LE(QFile(path).size(), Analytics::kMaxFileBytes);
    EXPECT_LE(QFile(path + ".1").size(), Analytics::kMaxFileBytes);
    // Guards against meeting the bound by throwing everything away.
    EXPECT_FALSE(analytics.events().isEmpty());
}

} // namespace
