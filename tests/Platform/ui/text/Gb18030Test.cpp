/*
 * Tables of sample strings pin down how many bytes text takes in GB18030 and how a string is cut
 * to a byte limit. In these samples ASCII costs one byte, a Chinese character two and an emoji
 * four. The cutting test feeds its result back to the counter, so the two functions must agree.
 */
#include "Gb18030.h"

#include "TestSupport.h"

namespace
{

TEST(Gb18030Test, CountsBytesPerCharacterClass)
{
    const struct {
        QString text;
        qsizetype bytes;
    } cases[] = {
        { "", 0 }, { "abc", 3 }, { QStringLiteral("你好"), 4 }, { QStringLiteral("a你b"), 4 },
        { QStringLiteral("😀"), 4 }, // outside the two-byte range
        { QStringLiteral("[微笑]"), 6 },
        { QString(QChar(0xD83D)), 0 }, // a lone surrogate cannot be encoded
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::Gb18030::byteCount(c.text), c.bytes) << c.text.toStdString();
}

TEST(Gb18030Test, PrefixEndsOnACharacterBoundary)
{
    const struct {
        QString text;
        qsizetype limit;
        QString expected;
    } cases[] = {
        { "abcdefghijkl", 10, "abcdefghij" },
        { QStringLiteral("一二三四五六七八九十十一十二"), 10, QStringLiteral("一二三四五") },
        { QStringLiteral("ab你"), 3, "ab" }, // half a Chinese character is dropped
        { QStringLiteral("a😀b"), 4, "a" }, // never half of a surrogate pair
        { QStringLiteral("a😀b"), 5, QStringLiteral("a😀") },
        { QStringLiteral("你"), 1, "" },
        { "abc", 0, "abc" }, // no limit
        { "abc", -1, "abc" },
        { "abc", 3, "abc" },
    };
    for (const auto &c : cases) {
        const QString prefix = ui::Gb18030::prefixWithin(c.text, c.limit);
        EXPECT_EQ(prefix, c.expected) << c.text.toStdString() << " / " << c.limit;
        // Zero and negative limits mean no limit, so only positive ones bound the result. The
        // prefix may stay under its limit: "a😀b" cut to 4 keeps one byte, since the emoji needs
        // four more.
        if (c.limit > 0) {
            EXPECT_LE(ui::Gb18030::byteCount(prefix), c.limit);
        }
    }
}

} // namespace
