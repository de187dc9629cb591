/*
 * Feeds tables of sample values to Check's predicates and compares each answer with the expected
 * flag. The emptiness table puts five questions to the same value, which shows that a value of the
 * wrong kind counts as empty for the kind asked about. The number tables draw the line between
 * text that merely contains digits and text that is a number as a whole. The two shared constants
 * bring "nothing" into the tables in both of its forms.
 */
#include "Check.h"
#include "TestSupport.h"

namespace
{

const QVariant kAbsent;
// Unlike kAbsent, this variant is valid and holds a null pointer, so a check by isValid() alone
// would take it for a value.
const QVariant kNullObject = QVariant::fromValue(nullptr);

struct EmptinessCase {
    const char *label;
    QVariant value;
    // Expected results in the order of the columns below; true means "counts as null or empty" for
    // that kind.
    bool string, array, dictionary, data, object;
};

} // namespace

// Number 5 is empty as a string because it is no text, not because of its value. Only the object
// column asks for mere presence: it is true for the two forms of nothing and false even for empty
// text. Blanks are not trimmed, and an array holding a null has one element, so neither is empty.
TEST(CheckTest, EmptinessByKind)
{
    const EmptinessCase cases[] = {
        // label            value                    string array  dict   data   object
        { "absent", kAbsent, true, true, true, true, true },
        { "null object", kNullObject, true, true, true, true, true },
        { "empty text", QString(""), true, true, true, true, false },
        { "blank text", QString(" "), false, true, true, true, false },
        { "number 0", 0, true, true, true, true, false },
        { "number 5", 5, true, true, true, true, false },
        { "date", QDateTime::fromSecsSinceEpoch(0), true, true, true, true, false },
        { "empty array", QVariantList {}, true, true, true, true, false },
        { "array of a null", QVariantList { kNullObject }, true, false, true, true, false },
        { "empty dictionary", QVariantMap {}, true, true, true, true, false },
        { "dictionary", QVariantMap { { "a", 1 } }, true, true, false, true, false },
        { "empty data", QByteArray(), true, true, true, true, false },
        { "data", QByteArray("x"), true, true, true, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Check::isNullWithString(c.value), c.string);
        EXPECT_EQ(Check::isNullWithArray(c.value), c.array);
        EXPECT_EQ(Check::isNullWithDictionary(c.value), c.dictionary);
        EXPECT_EQ(Check::isNullWithData(c.value), c.data);
        EXPECT_EQ(Check::isNullWithObject(c.value), c.object);
    }
}

TEST(CheckTest, MobileNumber)
{
    // A mobile number is text of exactly eleven digits starting with 1, with nothing around or
    // between them. The row ending in a line break matters because "$" in a regular expression
    // also matches before a final line break.
    const struct {
        QVariant value;
        bool mobile;
    } cases[] = {
        { QString("13800138000"), true },
        { QString("1380013800"), false },
        { QString("138001380001"), false },
        { QString("23800138000"), false },
        { QString(" 13800138000"), false },
        { QString("13800138000 "), false },
        { QString("13800138000\n"), false },
        { QString("+8613800138000"), false },
        { QString("138-0013-8000"), false },
        { QString::fromUtf8("1３８００１３８０００"),
            true }, // full-width digits are decimal digits
        { 13800138000LL, false }, // a number is no text
        { kAbsent, false },
        { kNullObject, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(Check::isMobileNumberWithString(c.value), c.mobile);
    }
    // The numeric form accepts the same number that the text form refuses as a variant; the minus
    // sign alone makes the second one fail.
    EXPECT_TRUE(Check::isMobileNumberWithLong(13800138000LL));
    EXPECT_FALSE(Check::isMobileNumberWithLong(-13800138000LL));
}

TEST(CheckTest, PureNumbers)
{
    // Blanks around a number are accepted, blanks inside it are not. The whole text has to be used
    // up: "1.2.3" begins with a valid 1.2, but the rest makes it fail. Here a real number passes,
    // unlike in the mobile check.
    const struct {
        QVariant value;
        bool isInt, isFloat;
    } cases[] = {
        { QString("42"), true, true },
        { QString(" 42\n"), true, true },
        { QString("-7"), true, true },
        { 42, true, true },
        { QString("1 2"), false, false },
        { QString("1.5"), false, true },
        { QString("-0.5"), false, true },
        { QString("1.2.3"), false, false },
        { QString(""), false, false },
        { QString("abc"), false, false },
        { kAbsent, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(Check::isPureInt(c.value), c.isInt);
        EXPECT_EQ(Check::isPureFloat(c.value), c.isFloat);
    }
}
