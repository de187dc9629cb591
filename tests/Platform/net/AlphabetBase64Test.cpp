/*
 * Checks a Base64 codec whose alphabet and padding character are chosen by the caller. With the
 * standard alphabet it is compared with Qt's own encoder; with another one it has to round-trip
 * the same samples. The remaining tests pin down how bad text and unusable alphabets are answered:
 * with empty results, not failures.
 */
#include "AlphabetBase64.h"
#include "TestSupport.h"

namespace
{

const QByteArray kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Letters and digits run backwards and - _ end the list, so "a" becomes "BJ.." here instead of
// "YQ==".
const QByteArray kOwn = "ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfedcba9876543210-_";

const QList<QByteArray> &samples()
{
    static const QList<QByteArray> list { "", "a", "ab", "abc", "abcd", "abcde", "abcdef",
        QByteArray("\x00\xff\x10\x80", 4), "直播间+%/=", "{\"code\":1}" };
    return list;
}

TEST(AlphabetBase64, StandardAlphabetMatchesPlainBase64)
{
    const platform::AlphabetBase64 codec(kStandard, '=');
    for (const QByteArray &bytes : samples()) {
        EXPECT_EQ(codec.encode(bytes), bytes.toBase64()) << bytes.toHex().toStdString();
        // Empty text decodes to no value rather than to empty bytes, so the empty sample is only
        // encoded.
        if (!bytes.isEmpty()) {
            EXPECT_EQ(codec.decode(bytes.toBase64()).value_or("<none>"), bytes)
                << bytes.toHex().toStdString();
        }
    }
}

TEST(AlphabetBase64, OwnAlphabetRoundTripsWithItsPadding)
{
    const platform::AlphabetBase64 codec(kOwn, '.');
    for (const QByteArray &bytes : samples()) {
        const QByteArray text = codec.encode(bytes);
        // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
        EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
        if (!bytes.isEmpty()) {
            EXPECT_EQ(codec.decode(text).value_or("<none>"), bytes) << text.toStdString();
        }
    }
    EXPECT_FALSE(codec.encode("abcd").endsWith("==")); // its own padding, not '='
    EXPECT_TRUE(codec.encode("abcd").endsWith(".."));
    EXPECT_TRUE(codec.encode("abcde").endsWith('.') && !codec.encode("abcde").endsWith(".."));
}

TEST(AlphabetBase64, BrokenInputDecodesToNothingInsteadOfFailing)
{
    const platform::AlphabetBase64 codec(kOwn, '.');
    // The JSON text keeps only a and 1 once foreign characters are skipped, too few for a group of
    // four.
    for (const QByteArray &text : { QByteArray(""), QByteArray("abc"), QByteArray("a.bc"),
             QByteArray("{\"a\":1}"), QByteArray("....") })
        EXPECT_FALSE(codec.decode(text).has_value()) << text.toStdString();
    // Foreign characters are skipped.
    EXPECT_EQ(codec.decode(" " + codec.encode("abc") + "\n").value_or("<none>"), "abc");
}

TEST(AlphabetBase64, RejectsAnAlphabetThatCannotRoundTrip)
{
    // In turn: one character short, padding that is also a letter of the alphabet, and Z occurring
    // twice.
    EXPECT_FALSE(platform::AlphabetBase64(kOwn.left(63), '.').isValid());
    EXPECT_FALSE(platform::AlphabetBase64(kOwn, 'Z').isValid());
    EXPECT_FALSE(platform::AlphabetBase64(QByteArray(kOwn).replace('Y', 'Z'), '.').isValid());
    EXPECT_TRUE(platform::AlphabetBase64(kOwn.left(63), '.').encode("x").isEmpty());
}

} // namespace
