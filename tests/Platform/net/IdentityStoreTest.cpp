/*
 * Checks when stored ids stay the same and when they change. The fixture points the shared data
 * folder setting at a temporary folder and puts the old value back afterwards. The test is one
 * sequence: each step compares with ids obtained in earlier ones, so their order matters.
 */
#include "IdentityStore.h"
#include "Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

class IdentityStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oldDataDir = settings.value("data-dir");
        settings.set("data-dir", dir.path() + "/a");
    }
    void TearDown() override { settings.set("data-dir", oldDataDir); }
    void writeStore(const QByteArray &json)
    {
        // QFile creates no folders and neither does the fixture, so idFor() has to run first to
        // make this one.
        QFile file(dir.path() + "/a/identity.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }

    platform::Settings &settings = platform::Settings::shared();
    QString oldDataDir;
    QTemporaryDir dir;
};

// Read once and kept, yet what happens to the file is seen: a wipe, another
// writer, another data folder.
TEST_F(IdentityStoreTest, IdsStayUntilTheirFileChanges)
{
    using platform::IdentityStore;
    const QString vendor = IdentityStore::idFor("vendor");
    const QString advertising = IdentityStore::idFor("advertising");
    // The length of a UUID written with hyphens and without braces.
    EXPECT_EQ(vendor.size(), 36);
    EXPECT_NE(vendor, advertising);
    EXPECT_EQ(IdentityStore::idFor("vendor"), vendor);
    EXPECT_EQ(IdentityStore::idFor("advertising"), advertising);

    writeStore(R"({"vendor":"FROM-ANOTHER-WRITER","advertising":"A"})");
    EXPECT_EQ(IdentityStore::idFor("vendor"), "FROM-ANOTHER-WRITER");

    ASSERT_TRUE(QFile::remove(dir.path() + "/a/identity.json"));
    const QString afresh = IdentityStore::idFor("vendor");
    EXPECT_NE(afresh, vendor);
    EXPECT_NE(afresh, "FROM-ANOTHER-WRITER");
    EXPECT_EQ(IdentityStore::idFor("vendor"), afresh);

    settings.set("data-dir", dir.path() + "/b");
    const QString other = IdentityStore::idFor("vendor");
    EXPECT_NE(other, afresh);
    // Back in the first folder the id is the one its file holds, untouched by the use of the other
    // folder.
    settings.set("data-dir", dir.path() + "/a");
    EXPECT_EQ(IdentityStore::idFor("vendor"), afresh);
}

} // namespace
