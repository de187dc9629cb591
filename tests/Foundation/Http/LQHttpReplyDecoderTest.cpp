/*
 * Feeds reply bodies to the decoder in the forms a service may send them, and checks the text
 * codec on its own. The reply cases come from a JSON test file; bodyOf() turns each case into raw
 * bytes, encoding where the case asks for it, and the decoded value is compared with the expected
 * one. Codec and settings are shared instances.
 */
#include "LQHttpHelper.h"
#include "ObfuseTableBase64.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

namespace
{

// The first key present decides the form: encoded text, encoded text in double quotes, raw bytes
// given as hex, or else the plain body. Hex allows bytes that are not valid text.
QByteArray bodyOf(const QJsonObject &c)
{
    auto &codec = ObfuseTableBase64::inst();
    if (c.contains("encode"))
        return codec.encode(c.value("encode").toString()).toUtf8();
    if (c.contains("encodeQuoted"))
        return '"' + codec.encode(c.value("encodeQuoted").toString()).toUtf8() + '"';
    if (c.contains("hex"))
        return QByteArray::fromHex(c.value("hex").toString().toLatin1());
    return c.value("body").toString().toUtf8();
}

TEST(LQHttpReplyDecoder, DecodesEveryReplyFormOfTheCases)
{
    const QJsonArray cases = QJsonDocument::fromJson(lqtest::readTestData("Http/replies.json"))
                                 .object()
                                 .value("cases")
                                 .toArray();
    // A missing or broken data file gives an empty array, and the loop would then pass without
    // testing anything.
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue &value : cases) {
        const QJsonObject c = value.toObject();
        const QVariant decoded = LQHttpHelper::parseDictionaryWithResponseObject(bodyOf(c));
        const QVariant expected = c.value("expect").toVariant();
        // An expectation that is null or left out means the body must be rejected with an invalid
        // QVariant.
        if (expected.isNull())
            EXPECT_FALSE(decoded.isValid()) << c.value("name").toString().toStdString();
        else
            EXPECT_EQ(decoded, expected) << c.value("name").toString().toStdString();
    }
}

TEST(ObfuseTableBase64, EncodesTextRoundTripAndSkipsForeignCharacters)
{
    auto &codec = ObfuseTableBase64::inst();
    for (const QString text : { "abc", "直播", "a+b/c=d", "{\"code\":1}" }) {
        // decode() returns an optional; the fallback makes a failed decode show up as a readable
        // mismatch.
        EXPECT_EQ(codec.decode(codec.encode(text)).value_or("<none>"), text);
        EXPECT_EQ(
            codec.discardNonBase64Chars(" \n" + codec.encode(text) + "!"), codec.encode(text));
    }
    // Three bytes fill one group of four characters, with no padding.
    EXPECT_EQ(codec.encode("abc").size(), 4);
    EXPECT_FALSE(codec.isValidBase64Byte("{"));
    EXPECT_TRUE(codec.isValidBase64Byte(platform::Settings::shared().value("base64-padding")));
}

} // namespace
