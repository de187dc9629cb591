/*
 * Pins the exact output of the Conversions functions for plain text, MD5, JSON, Base64 and percent
 * escapes, mostly through tables of input and result. For the dictionary functions the inherited
 * logLines is the second half of the answer: a refused input gives a null or invalid result and
 * adds a line, while a good one logs nothing. The log grows during a test, so the checks that it
 * is empty stand before the first input meant to fail.
 */
#include "Conversions.h"
#include "TestSupport.h"

class ConversionsTest : public lqtest::ClockTest
{
};

TEST_F(ConversionsTest, StringWithObject)
{
    // Absent and null part ways here: no value gives a null string, a null object gives the text
    // "<null>".
    EXPECT_TRUE(Conversions::stringWithObject(QVariant()).isNull());
    EXPECT_EQ(Conversions::stringWithObject(QVariant::fromValue(nullptr)), "<null>");
    EXPECT_EQ(Conversions::stringWithObject(QString("a b")), "a b");
    EXPECT_EQ(Conversions::stringWithObject(5), "5");
    // Whole floating-point numbers lose their fraction and flags become digits, so the text does
    // not tell 5.0 from 5, or true from 1.
    EXPECT_EQ(Conversions::stringWithObject(5.0), "5");
    EXPECT_EQ(Conversions::stringWithObject(0.1), "0.1");
    EXPECT_EQ(Conversions::stringWithObject(true), "1");
    // Larger than 32 bits can hold, so a narrowing conversion on the way would change the digits.
    EXPECT_EQ(Conversions::stringWithObject(12345678901234LL), "12345678901234");
}

TEST_F(ConversionsTest, Md5)
{
    // The zero is appended as a QChar because a plain literal would end there before reaching the
    // function. The text behind it does not count, hence the same digest as for "abc".
    const struct {
        QString text;
        const char *digest;
    } cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { QString("abc") + QChar(0) + "def", "900150983cd24fb0d6963f7d28e17f72" }, // up to the zero
        { QString::fromUtf8("中文"), "a7bac2239fcdcb3a067903d8077c4a07" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Conversions::md5String(c.text), c.digest) << c.text.toStdString();
}

TEST_F(ConversionsTest, JsonTextToDictionary)
{
    const QVariant parsed = Conversions::converToDictionary(R"({"a":1,"b":null,"c":[1,"x"]})");
    const QVariantMap map = parsed.toMap();
    EXPECT_EQ(map.value("a").toLongLong(), 1);
    // A JSON null stays in the map as a null value under its key, so contains("b") cannot be read
    // as "b has a value".
    EXPECT_EQ(map.value("b").typeId(), QMetaType::Nullptr);
    EXPECT_EQ(map.value("c").toList(), (QVariantList { 1, "x" }));

    // The top level may also be a list, which comes back as a list and is not refused; callers
    // that need a dictionary must check the type.
    EXPECT_EQ(Conversions::converToDictionary("[1,2]").typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(logLines.isEmpty());

    // Empty and broken text both give an invalid result and differ in the log line alone: the
    // empty one has a fixed message, the broken one a message that goes on after the colon.
    EXPECT_FALSE(Conversions::converToDictionary("").isValid());
    EXPECT_TRUE(logLines.last().endsWith("--->Json字符串转字典失败，Json字符串为空"));
    EXPECT_FALSE(Conversions::converToDictionary("{\"a\":").isValid());
    EXPECT_TRUE(logLines.last().contains("--->Json字符串转字典失败："));

    // Stricter than the parser above: just an object with at least one entry counts, so "{}" and a
    // list are refused although they are valid JSON.
    EXPECT_TRUE(Conversions::isJsonWithString(R"({"a":1})"));
    EXPECT_FALSE(Conversions::isJsonWithString("{}"));
    EXPECT_FALSE(Conversions::isJsonWithString("[1]"));
}

TEST_F(ConversionsTest, DictionaryToCompactJson)
{
    // Line breaks and one level of indentation are removed, deeper indentation stays. An entry at
    // depth d keeps 2 * (d - 1) blanks: "b" at depth 2 keeps two, "c" at depth 3, inside a
    // dictionary in a list, keeps four. The texts are compared exactly, so these blanks are part
    // of the result. QVariantMap sorts its keys, which is why "n" comes before "q".
    const struct {
        QVariantMap dictionary;
        const char *json;
    } cases[] = {
        { { { "key", "value" } }, R"({"key":"value"})" },
        { { { "a", QVariantMap { { "b", 1 } } } }, R"({"a":{  "b":1}})" },
        { { { "a", QVariantList { 1, QVariantMap { { "c", true } } } } },
            R"({"a":[  1,  {    "c":true  }]})" },
        // values are never rewritten, separators only
        { { { "t", "a : b" } }, R"({"t":"a : b"})" },
        { { { "t", "line\n  two" } }, R"({"t":"line\n  two"})" },
        { { { "q", "say \"hi\"\\" }, { "n", QVariant::fromValue(nullptr) } },
            R"({"n":null,"q":"say \"hi\"\\"})" },
        { { { "name", QString::fromUtf8("主播") }, { "x", 1.5 } },
            "{\"name\":\"主播\",\"x\":1.5}" },
    };
    for (const auto &c : cases) {
        const QString json = Conversions::converToString(c.dictionary);
        EXPECT_EQ(json, QString::fromUtf8(c.json));
        // and it reads back to the same dictionary
        EXPECT_EQ(QJsonDocument::fromJson(json.toUtf8()).object().toVariantMap(),
            QJsonDocument::fromVariant(c.dictionary).object().toVariantMap());
    }
    EXPECT_TRUE(logLines.isEmpty());

    // An empty dictionary, a null and a list are refused alike, with a null string and one log
    // line each, which makes the three lines counted at the end.
    for (const QVariant &empty :
        { QVariant(QVariantMap {}), QVariant::fromValue(nullptr), QVariant(QVariantList { 1 }) }) {
        EXPECT_TRUE(Conversions::converToStringWithDictionary(empty).isNull());
        EXPECT_TRUE(logLines.last().endsWith("--->字典转字符串失败，字典对象为空"));
    }
    EXPECT_EQ(logLines.size(), 3);
}

TEST_F(ConversionsTest, Base64Encoding)
{
    // Length 0 means no line breaks. Otherwise a break follows the first whole group of four
    // characters that reaches the length: with 6, the line is 4 long after one group and 8 after
    // two, so it breaks at 8. A text that ends on a full line still gets its break, as with length
    // 4. The last row passes its size because its data ends in a zero byte.
    const struct {
        QByteArray data;
        quint32 lineLength;
        const char *text;
    } cases[] = {
        { "", 0, "" },
        { "a", 0, "YQ==" },
        { "ab", 0, "YWI=" },
        { "abc", 0, "YWJj" },
        { "abcabc", 4, "YWJj\nYWJj\n" },
        { "abcabcabc", 6, "YWJjYWJj\nYWJj" },
        { QByteArray("\xff\xfe\x00", 3), 0, "//4A" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Conversions::base64EncodingWithLineLength(c.data, c.lineLength), c.text)
            << c.text;
}

TEST_F(ConversionsTest, Base64Decoding)
{
    // Breaks are skipped, so text wrapped by the encoder reads back. Leftover characters count
    // only when "=" closes their group: "YWI=" gives "ab", but the same three characters at the
    // end of "YWJjYWI" are lost. A character outside ASCII voids the whole result, including the
    // valid group before it.
    const struct {
        QString text;
        QByteArray data;
    } cases[] = {
        { "YWJj", "abc" },
        { "YW\nJ j", "abc" }, // breaks and blanks anywhere
        { "YQ==", "a" },
        { "YWI=", "ab" },
        { "YQ==YWJj", "a" }, // stops at the first "="
        { "YWJjYQ", "abc" }, // an unfinished group without "=" is dropped
        { "YWJjYWI", "abc" },
        { QString::fromUtf8("YWJj中"), "" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Conversions::dataWithBase64EncodedString(c.text), c.data) << c.text.toStdString();
}

TEST_F(ConversionsTest, PercentEscapesAreDecodedInsideKeysAndTexts)
{
    // Keys and texts are decoded one by one inside the finished structure. Decoding the serialised
    // JSON instead would turn the %22 of the last row into real quotes and add an "evil" key. Text
    // that cannot be decoded is kept, so nothing is lost.
    const struct {
        QVariantMap dictionary;
        QVariantMap decoded;
    } cases[] = {
        { { { "name", "%E4%B8%BB%E6%92%AD" } }, { { "name", QString::fromUtf8("主播") } } },
        { { { "city%20name", "a%2Fb" } }, { { "city name", "a/b" } } },
        // nested dictionaries and lists; numbers, flags and null stay
        { { { "l", QVariantList { "%41", 7, QVariantMap { { "%42", "%43" } } } }, { "f", true },
              { "n", QVariant::fromValue(nullptr) } },
            { { "l", QVariantList { "A", 7, QVariantMap { { "B", "C" } } } }, { "f", true },
                { "n", QVariant::fromValue(nullptr) } } },
        // a "%" that starts no escape, and escapes that make no UTF-8, stay as they came
        { { { "t", "100% %zz %4" } }, { { "t", "100% %zz %4" } } },
        { { { "t", "%FF%FE" } }, { { "t", "%FF%FE" } } },
        // an escaped quote or brace is a character of its text, never structure
        { { { "t", "a%22,%22evil%22:%22x" }, { "k%22:1,%22j", "v%7D" } },
            { { "t", "a\",\"evil\":\"x" }, { "k\":1,\"j", "v}" } } },
    };
    // Despite its name the function decodes here: "%41" goes in and "A" comes out.
    for (const auto &c : cases)
        EXPECT_EQ(Conversions::encodeUTF8(c.dictionary).toMap(), c.decoded);
    EXPECT_TRUE(logLines.isEmpty());

    // The list is refused although its element holds a valid escape: lists are decoded inside a
    // dictionary, not in place of one.
    for (const QVariant &empty : { QVariant(QVariantMap {}), QVariant::fromValue(nullptr),
             QVariant(QVariantList { "%41" }) }) {
        EXPECT_FALSE(Conversions::encodeUTF8WithDictionary(empty).isValid());
        EXPECT_TRUE(logLines.last().endsWith("---将字典转换为UTF8格式失败, 字典对象为空"));
    }
}

TEST_F(ConversionsTest, PrintedDictionaryIsReadableAndRedacted)
{
    Conversions::printUTF8(
        { { "nickname", QString::fromUtf8("主播") }, { "token", "secret-token-1" } });
    // An assertion rather than an expectation, because the checks below index the first line.
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines[0].contains("--->PrintUTF8Dict:\n"));
    EXPECT_TRUE(logLines[0].contains(QString::fromUtf8("主播"))) << logLines[0].toStdString();
    // The token's value must not reach the log, while the nickname is printed in readable
    // characters rather than as escapes.
    EXPECT_FALSE(logLines[0].contains("secret-token-1")) << logLines[0].toStdString();

    Conversions::printUTF8({});
    EXPECT_EQ(logLines.size(), 1) << "an empty dictionary prints nothing";
}
