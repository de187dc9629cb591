// The address-book stand-in: its file, the remembered decision and where answers run.
#include "AddressBook.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>

using platform::AddressBook;

namespace
{

// Gives each test an undecided address book: no access file, three people in the contacts file and
// a setting that answers yes. ask() then makes the decision.
class AddressBookTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        QFile::remove(accessPath());
        contacts = lqtest::dataDir() + "/contacts-test.json";
        // The entries differ on purpose: one is complete, one has no family name and no phones,
        // and one mixes a text phone with a number.
        writeContacts(R"([{"familyName":"张","givenName":"三","phones":["13800000001","010-1"]},
                          {"givenName":"John","phones":[]},
                          {"familyName":"Li","phones":["x", 5]}])");
        platform::Settings::shared().set("contacts-file", contacts);
        platform::Settings::shared().set("contacts-answer", "yes");
    }
    void TearDown() override
    {
        // The dispatcher is static and would otherwise carry over into the next test, where
        // answers are expected off the main thread.
        AddressBook::setDispatcher({});
        QFile::remove(accessPath());
        platform::Settings::shared().reset();
        // Set after reset(), so the data directory is in place again for whatever runs next.
        platform::Settings::shared().set("data-dir", lqtest::dataDir());
        ClockTest::TearDown();
    }
    static QString accessPath() { return lqtest::dataDir() + "/" + AddressBook::kAccessFile; }
    void writeContacts(const QByteArray &json)
    {
        QFile file(contacts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }
    // The answer of one request, and whether it ran off the main thread.
    std::pair<bool, bool> ask()
    {
        std::atomic<int> state { 0 }; // 1 refused, 2 granted
        std::atomic<bool> offMain { false };
        QThread *mainThread = QThread::currentThread();
        AddressBook().requestAccess([&](bool granted, const QString &) {
            // Stored before state, because the waiting thread reads offMain as soon as state is no
            // longer 0. In the other order it could see the initial false.
            offMain = QThread::currentThread() != mainThread;
            state = granted ? 2 : 1;
        });
        // The callback writes to locals of this method, so the method waits here for the answer
        // before it returns them.
        EXPECT_TRUE(lqtest::waitUntil([&] { return state != 0; }));
        return { state == 2, offMain.load() };
    }

    QString contacts;
};

TEST_F(AddressBookTest, ThePromptIsAnsweredOnceFromTheSettingAndRemembered)
{
    struct Case {
        const char *answer;
        bool granted;
        AddressBook::Authorization status;
    } cases[] = { { "yes", true, AddressBook::Authorization::Authorized },
        { "no", false, AddressBook::Authorization::Denied } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        // Removing the file takes back the decision of the previous case; without it "no" would
        // still find the access granted under "yes".
        QFile::remove(accessPath());
        platform::Settings::shared().set("contacts-answer", c.answer);
        EXPECT_EQ(AddressBook().authorizationStatus(), AddressBook::Authorization::NotDetermined);
        const auto [granted, offMain] = ask();
        EXPECT_EQ(granted, c.granted);
        EXPECT_TRUE(offMain) << "answers never come on the main thread";
        EXPECT_EQ(AddressBook().authorizationStatus(), c.status);
        // The decision stands, whatever the setting says later.
        platform::Settings::shared().set("contacts-answer", c.granted ? "no" : "yes");
        // The setting now says the opposite. For the first case it is "no", yet the answer must
        // still be true because the stored decision wins.
        EXPECT_EQ(ask().first, c.granted);
        // The stored decision must not be readable by group or others; owner bits are left out of
        // the check.
        EXPECT_EQ(QFile(accessPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    }
}

TEST_F(AddressBookTest, PeopleAreReadAfreshInFileOrderAndOnlyWithAccess)
{
    // The contacts file already holds three people here, so the empty result comes from the
    // missing access alone.
    EXPECT_TRUE(AddressBook().allPeople().empty()) << "nothing before access";
    ASSERT_TRUE(ask().first);
    auto people = AddressBook().allPeople();
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people[0].familyName, "张");
    EXPECT_EQ(people[0].givenName, "三");
    EXPECT_EQ(people[0].phones, QStringList({ "13800000001", "010-1" }));
    // A missing key reads as empty text, and the person is still listed.
    EXPECT_EQ(people[1].familyName, "");
    EXPECT_TRUE(people[1].phones.isEmpty());
    EXPECT_EQ(people[2].phones, QStringList({ "x" })) << "values that are not text are dropped";

    writeContacts(R"([{"familyName":"王","phones":["13900000000"]}])");
    people = AddressBook().allPeople();
    ASSERT_EQ(people.size(), 1u) << "nothing is cached";
    EXPECT_EQ(people[0].familyName, "王");
    // A file that does not parse gives an empty list, not the people read before it.
    writeContacts("not json");
    EXPECT_TRUE(AddressBook().allPeople().empty());
}

TEST_F(AddressBookTest, ADispatcherChoosesWhereAnswersRun)
{
    // Runs the answer on the spot, so it arrives before requestAccess() returns. That is why plain
    // bools are enough here and nothing has to be waited for.
    AddressBook::setDispatcher([](std::function<void()> answer) { answer(); });
    bool granted = false;
    bool inline_ = false;
    AddressBook().requestAccess([&](bool g, const QString &) {
        granted = g;
        inline_ = true;
    });
    EXPECT_TRUE(inline_);
    EXPECT_TRUE(granted);
}

} // namespace
