// The address-book reader: numbers, names, initials and letter sections.
#include "AddressBook.h"
#include "LQAddressBookHelper.h"
#include "LQHanziInitials.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace
{

using Entry = LQContactEntry;

TEST(AddressBookHelperRules, PhoneValuesNormaliseToMainlandMobileNumbers)
{
    struct Case {
        QString value;
        QString phone; // empty: skipped
    } cases[] = {
        { "13812345678", "13812345678" }, { "+8613812345678", "13812345678" },
        { "+86 138 1234 5678", "13812345678" }, { "+86-138-1234-5678", "13812345678" },
        { "+86(138)1234-5678", "13812345678" }, { "008613812345678", "" }, // 15 digits remain
        { "8613812345678", "" }, // 13 digits
        { " +8613812345678", "" }, // the blank keeps "+86" in
        { "1381234567", "" }, // shorter than 11 characters
        { "(010)12345678", "" }, // a landline: 11 digits from 0
        { "+1 (415) 555-0123", "14155550123" }, { "", "" }, { "138-1234-567", "" }, // 10 digits
        { "２３８１２３４５６７８", "" }, // full-width digits are no ASCII digits
    };
    for (const Case &c : cases)
        EXPECT_EQ(LQAddressBookHelper::normalizedPhone(c.value), c.phone) << c.value.toStdString();
}

TEST(AddressBookHelperRules, TheInitialsTableKeepsItsTellingRowsAndBounds)
{
    const QByteArray &table = LQHanziInitials::table();
    ASSERT_EQ(table.size(), 20903);
    EXPECT_EQ(table.back(), 0) << "U+9FA6 has no initial";
    for (int i = 0; i + 1 < table.size(); ++i) {
        const char c = table.at(i);
        ASSERT_TRUE(c >= 'a' && c <= 'z' && c != 'i' && c != 'u' && c != 'v')
            << "U+" << std::hex << (0x4E00 + i) << " holds " << int(c);
    }
    struct Row {
        char16_t unit;
        char initial;
    } rows[] = { { u'一', 'y' }, { u'丁', 'd' }, { u'三', 's' }, { u'中', 'z' }, { u'张', 'z' },
        { u'王', 'w' }, { u'重', 'z' }, { u'长', 'z' }, { u'行', 'x' }, { u'阿', 'a' },
        { 0x9FA5, 'y' }, { 0x9FA6, 0 }, { u'A', 'A' }, { u'3', '3' }, { 0x0100, 0 } };
    for (const Row &r : rows)
        EXPECT_EQ(LQHanziInitials::hanziInitialLetter(r.unit), r.initial)
            << "U+" << std::hex << int(r.unit);
}

TEST(AddressBookHelperRules, NamesGiveInitialsSectionsAndOrder)
{
    struct Case {
        QString family, given, name, pinyin;
    } names[] = {
        { "张", "三", "张三", "ZS" },
        { "", "王小明", "王小明", "WXM" },
        { "欧阳", "", "欧阳", "OY" },
        { "", "", "未知姓名", "WZXM" },
        { "", "John", "John", "JOHN" },
        { "", "3号", "3号", "3H" },
        { "", QString(QChar(0x9FA6)), QString(QChar(0x9FA6)), "WZXM" },
        { "", "龥", "龥", "Y" },
    };
    for (const Case &c : names) {
        const QString name = LQAddressBookHelper::displayName(c.family, c.given);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(LQAddressBookHelper::initialsOf(name), c.pinyin) << name.toStdString();
    }

    const LQAddressBookHelper::ContactMap book { { "13800000001", "张三" },
        { "13800000002", "SmithJohn" }, { "13800000003", "123" }, { "13800000004", "张三丰" },
        { "13800000005", "阿姨" }, { "13800000006", "Bob" }, { "13800000007", "未知姓名" } };
    const auto sections = LQAddressBookHelper::alphabetClassifySortArrayWithDictionary(book);
    QStringList keys;
    for (const auto &s : sections)
        keys << s.key;
    EXPECT_EQ(keys, QStringList({ "A", "B", "S", "W", "Z", "#" }));
    const QList<Entry> z { { "13800000001", "张三", "ZS" }, { "13800000004", "张三丰", "ZSF" } };
    EXPECT_EQ(sections.at(4).value, z) << "ZS before ZSF, Chinese initials kept upper case";
    EXPECT_EQ(sections.at(2).value, QList<Entry>({ { "13800000002", "SmithJohn", "Smithjohn" } }));
    EXPECT_EQ(sections.at(1).value.at(0).pinyin, "Bob");
    EXPECT_EQ(sections.at(5).value, QList<Entry>({ { "13800000003", "123", "123" } }));
    EXPECT_TRUE(LQAddressBookHelper::alphabetClassifySortArrayWithDictionary({}).isEmpty());
}

class AddressBookHelperRead : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        QFile::remove(lqtest::dataDir() + "/" + platform::AddressBook::kAccessFile);
        file = lqtest::dataDir() + "/helper-contacts.json";
        platform::Settings::shared().set("contacts-file", file);
    }
    void TearDown() override
    {
        platform::AddressBook::setDispatcher({});
        QFile::remove(lqtest::dataDir() + "/" + platform::AddressBook::kAccessFile);
        platform::Settings::shared().set("contacts-file", "");
        platform::Settings::shared().set("contacts-answer", "yes");
        ClockTest::TearDown();
    }
    void write(const QJsonArray &people)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(people).toJson());
    }
    static QJsonObject person(
        const QString &family, const QString &given, const QStringList &phones)
    {
        return { { "familyName", family }, { "givenName", given },
            { "phones", QJsonArray::fromStringList(phones) } };
    }
    QString file;
};

TEST_F(AddressBookHelperRead, OnlyTheFirstNumberCountsAndTheLaterContactWins)
{
    write({ person("张", "三", { "(010)12345678", "13800000001" }),
        person("李", "四", { "13800000002" }), person("王", "五", { "+86 138-0000-0002" }),
        person("", "", { "13800000003" }), person("赵", "", {}) });
    std::atomic<bool> done { false };
    LQAddressBookHelper::ContactMap contacts;
    bool offMain = false;
    QThread *mainThread = QThread::currentThread();
    LQAddressBookHelper::requestAddressBookDictionaryWithSuccess(
        [&](const LQAddressBookHelper::ContactMap &c) {
            contacts = c;
            offMain = QThread::currentThread() != mainThread;
            done = true;
        },
        [&] { done = true; });
    ASSERT_TRUE(lqtest::waitUntil([&] { return done.load(); }));
    EXPECT_TRUE(offMain);
    EXPECT_EQ(contacts,
        (LQAddressBookHelper::ContactMap {
            { "13800000002", "王五" }, { "13800000003", "未知姓名" } }));
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return logLines.join('\n').contains("2 个可邀请的号码"); }));
    for (const QString &line : logLines) {
        EXPECT_FALSE(line.contains("1380000000")) << line.toStdString();
        EXPECT_FALSE(line.contains("王五")) << line.toStdString();
    }
}

TEST_F(AddressBookHelperRead, ARefusalCallsFailAndReadsNothing)
{
    write({ person("张", "三", { "13800000001" }) });
    platform::Settings::shared().set("contacts-answer", "no");
    std::atomic<int> outcome { 0 };
    LQAddressBookHelper::requestAddressBookByAlphabetClassifySortArrayWithSuccess(
        [&](const QList<LQContactSection> &) { outcome = 1; }, [&] { outcome = 2; });
    ASSERT_TRUE(lqtest::waitUntil([&] { return outcome != 0; }));
    EXPECT_EQ(outcome, 2);
    EXPECT_TRUE(
        lqtest::waitUntil([&] { return logLines.join('\n').contains("获取通讯录访问权限失败"); }));
}

} // namespace
