/*
 * Checks the list and map helpers that log a message and leave the collection alone where a plain
 * call would go out of range or store an absent value. Each case runs on a fresh collection and
 * compares both the contents afterwards and the exact messages logged. The same list helpers are
 * also tried on a list of shared pointers. Building from literals skips absent entries: silently
 * for arrays, with a log line for dictionaries.
 */
#include "SafeArray.h"
#include "SafeDictionary.h"
#include "TestSupport.h"

namespace
{

// A default QVariant is invalid and stands for no object at all. It differs from a QVariant
// holding nullptr, which is valid and gets stored like any other value.
const QVariant kAbsent;
// The expected messages are compared as whole texts, so a change of wording in the helpers must be
// made here as well.
const QString kOutOfRange = "NSArray Swizzling Method:数组越界";
const QString kAddAbsent = "添加数组元素失败，元素为空";
const QString kInsertOutOfRange = "NSMutableArray 方法 insertObject:atIndex: 下标越界";
const QString kInsertAbsent = "NSMutableArray 方法 insertObject:atIndex: 元素为空";
const QString kReplaceOutOfRange = "NSMutableArray 方法 replaceObjectAtIndex:withObject: 下标越界";
const QString kReplaceAbsent = "NSMutableArray 方法 replaceObjectAtIndex:withObject: 元素为空";

} // namespace

class SafeCollectionsTest : public lqtest::ClockTest
{
protected:
    // The message part of each captured line.
    QStringList messages() const
    {
        QStringList out;
        // A captured line has a header before its first line break. Section 1 onwards is all that
        // follows it, so a message with line breaks of its own stays whole.
        for (const QString &line : logLines)
            out << line.section('\n', 1);
        return out;
    }
};

TEST_F(SafeCollectionsTest, ArrayOperations)
{
    using Op = std::function<void(QVariantList &)>;
    // The list starts as a, b, c. Insert accepts index 3, the count, as an append, and refuses 4;
    // replace and read already refuse 3. When both the index and the value are bad, only the index
    // is reported, so one call never logs two messages.
    const struct {
        const char *label;
        Op op;
        QVariantList after;
        QStringList log;
    } cases[] = {
        { "add", [](QVariantList &l) { SafeArray::addObject(l, QVariant("d")); },
            { "a", "b", "c", "d" }, {} },
        { "add the null object",
            [](QVariantList &l) { SafeArray::addObject(l, QVariant::fromValue(nullptr)); },
            { "a", "b", "c", QVariant::fromValue(nullptr) }, {} },
        { "add absent", [](QVariantList &l) { SafeArray::addObject(l, kAbsent); },
            { "a", "b", "c" }, { kAddAbsent } },
        { "insert at count appends",
            [](QVariantList &l) { SafeArray::insertObject(l, QVariant("d"), 3); },
            { "a", "b", "c", "d" }, {} },
        { "insert at count + 1",
            [](QVariantList &l) { SafeArray::insertObject(l, QVariant("d"), 4); },
            { "a", "b", "c" }, { kInsertOutOfRange } },
        { "insert absent", [](QVariantList &l) { SafeArray::insertObject(l, kAbsent, 1); },
            { "a", "b", "c" }, { kInsertAbsent } },
        { "replace", [](QVariantList &l) { SafeArray::replaceObjectAtIndex(l, 2, QVariant("z")); },
            { "a", "b", "z" }, {} },
        { "replace at count, absent: index first",
            [](QVariantList &l) { SafeArray::replaceObjectAtIndex(l, 3, kAbsent); },
            { "a", "b", "c" }, { kReplaceOutOfRange } },
        { "replace with absent",
            [](QVariantList &l) { SafeArray::replaceObjectAtIndex(l, 0, kAbsent); },
            { "a", "b", "c" }, { kReplaceAbsent } },
        { "read past the end",
            [](QVariantList &l) { EXPECT_FALSE(SafeArray::objectAtIndex(l, 3).isValid()); },
            { "a", "b", "c" }, { kOutOfRange } },
        { "read a negative index",
            [](QVariantList &l) { EXPECT_FALSE(SafeArray::objectAtIndex(l, -1).isValid()); },
            { "a", "b", "c" }, { kOutOfRange } },
        { "read", [](QVariantList &l) { EXPECT_EQ(SafeArray::objectAtIndex(l, 2), QVariant("c")); },
            { "a", "b", "c" }, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        logLines.clear();
        // Made anew for each case, because the operations change it.
        QVariantList list { "a", "b", "c" };
        c.op(list);
        EXPECT_EQ(list, c.after);
        EXPECT_EQ(messages(), c.log);
    }
}

TEST_F(SafeCollectionsTest, ListsOfRecordsAndLiterals)
{
    QList<std::shared_ptr<int>> records;
    // For shared pointers the absent value is a null pointer: a read past the end returns one, and
    // adding one is refused with the same message as for an absent QVariant.
    EXPECT_EQ(SafeArray::objectAtIndex(records, 0), nullptr);
    SafeArray::addObject(records, std::shared_ptr<int>());
    EXPECT_TRUE(records.isEmpty());
    EXPECT_EQ(messages(), (QStringList { kOutOfRange, kAddAbsent }));

    logLines.clear();
    // Unlike addObject, building an array drops the absent entry without a message, and the rest
    // close up.
    EXPECT_EQ(
        SafeArray::arrayWithObjects<QVariant>({ "a", kAbsent, "c" }), (QVariantList { "a", "c" }));
    EXPECT_TRUE(logLines.isEmpty());
}

TEST_F(SafeCollectionsTest, DictionaryWrites)
{
    QVariantMap map { { "k", "old" } };
    // An absent value and a null key are both refused, with the same message, which is why it
    // appears twice below. Only the third call changes the map, replacing "old" with "new".
    SafeDictionary::setObject(map, kAbsent, "k");
    SafeDictionary::setObject(map, "v", QString());
    SafeDictionary::setObject(map, "new", "k");
    EXPECT_EQ(map, (QVariantMap { { "k", "new" } }));
    EXPECT_EQ(messages(), (QStringList { "字典添加值失败，值为空", "字典添加值失败，值为空" }));

    const struct {
        // Pairs, not a map, so that a null key and an absent value can both reach the helper.
        std::initializer_list<std::pair<QString, QVariant>> pairs;
        QVariantMap made;
        // The number of lines expected, one for each pair skipped. In the second case one value is
        // absent and one key is null, so 2 lines are logged and only "c" is left.
        int logLines;
    } cases[] = {
        { { { "a", 1 }, { "b", kAbsent }, { "c", 3 } }, { { "a", 1 }, { "c", 3 } }, 1 },
        { { { "a", kAbsent }, { QString(), 2 }, { "c", 3 } }, { { "c", 3 } }, 2 },
        { { { "a", QVariant::fromValue(nullptr) } }, { { "a", QVariant::fromValue(nullptr) } }, 0 },
    };
    for (const auto &c : cases) {
        logLines.clear();
        EXPECT_EQ(SafeDictionary::dictionaryWithObjects(c.pairs), c.made);
        EXPECT_EQ(logLines.size(), c.logLines);
        for (const QString &message : messages())
            EXPECT_EQ(message, "字面量创建字典中出现空值");
    }
}
