#include "LQJsonVariant.h"
#include "LQSocketMessageModel.h"
#include "SameVariant.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <iterator>

namespace
{

using lqtest::sameVariant;

QVariantMap qtReading(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

// Every body reads as Qt reads it, through a frame body as the client reads
// one; the plain ones are read without Qt.
TEST(JsonVariantTest, ABodyReadsAsQtReadsItAndPlainOnesWithoutQt)
{
    const struct {
        const char *json;
        bool readWithoutQt;
    } cases[] = {
        { R"({"code":1,"msg":"第3条：主播今天的歌真好听","msgdata":{"id":"3","uid":"90003",)"
          R"("nickname":"观众3","level":"3","type":"1"}})",
            true },
        { R"({"i":0,"n":-7,"big":9223372036854775807,"small":-9223372036854775808,)"
          R"("past":9223372036854775808,"f":1.5,"E":-2.5E-3,"denormal":3e-324})",
            true },
        // Qt keeps a whole number a qint64 holds as an integer, however written.
        { R"({"one":1.0,"e":1e2,"e18":-1e18,"rounded":4503599627370497.5,)"
          R"("top":9.2233720368547748e18,"past":9.2233720368547758e18,"e19":1e19})",
            true },
        { R"({"t":true,"f":false,"z":null,"a":[1,"x",null,[],{}],"o":{},"deep":{"a":{"b":[{"c":1}]}}})",
            true },
        { R"({"esc":"a\"b\\c\/d\n\t\u00e9\u4e2d\u0000end","raw":"😀 é","":"empty key"})", true },
        { R"({"k":1,"k":2,"k":{"last":true}})", true }, // the last of a key wins
        { "  {\"spaced\" : [ 1 , 2 ] }  \n", true },
        { R"([1,2,3])", true }, // not an object: nothing
        { R"("text")", true },
        { R"({"negativeZero":-0})", false },
        { R"({"zero":0.0,"negativeZero":-0.0})", false },
        { R"({"tooSmall":1e-400})", false }, // Qt refuses the body
        { R"({"pair":"\ud83d\ude00"})", false },
        { R"({"lone":"\ud800x"})", false },
        { R"({"huge":123456789012345678901234567890})", false },
        { R"({"inf":1e999})", false },
        { R"({"cut":"abc)", false },
        { R"({"a":1} trailing)", false },
        { R"({"a":1,})", false },
        { "{\"ctl\":\"a\x01b\"}", false },
        { "{\"bad\":\"\xff\xfe\"}", false },
        { R"({'single':1})", false },
    };
    for (const auto &c : cases) {
        const QByteArray json(c.json);
        SCOPED_TRACE(json.toStdString());
        const std::optional<QVariantMap> direct = LQJsonVariant::objectOf(json);
        if (c.readWithoutQt) {
            ASSERT_TRUE(direct.has_value());
            EXPECT_TRUE(sameVariant(*direct, qtReading(json)));
        }
        const QByteArray chunk = "head" + json;
        const auto body = LQSocketFrameBody::fromBytes(chunk, 4, json.size());
        EXPECT_TRUE(sameVariant(body.jsonObject(), qtReading(json)));
    }
}

// Numbers and texts of every kind, made at random from a fixed seed: each
// body reads as Qt reads it.
TEST(JsonVariantTest, MadeUpBodiesReadAsQtReadsThem)
{
    QRandomGenerator random(20261216);
    const auto number = [&] {
        QByteArray digits = random.bounded(2) ? "-" : "";
        digits += QByteArray::number(random.generate64() >> random.bounded(64));
        if (random.bounded(2))
            digits += '.' + QByteArray::number(random.bounded(100000));
        if (random.bounded(3) == 0)
            digits
                += (random.bounded(2) ? "e" : "E") + QByteArray::number(random.bounded(-330, 330));
        return digits;
    };
    const char *pieces[]
        = { "a", "中", "\\\\", "\\\"", "\\n", "\\u00e9", "\\u4e2d", "😀", " ", "\\/" };
    const auto text = [&] {
        QByteArray made = "\"";
        for (int i = random.bounded(6); i > 0; --i)
            made += pieces[random.bounded(int(std::size(pieces)))];
        return made + '"';
    };
    int readWithoutQt = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray json = "{";
        for (int field = random.bounded(1, 6); field > 0; --field) {
            json += text() + ':';
            json += random.bounded(3) ? number() : text();
            json += field > 1 ? "," : "";
        }
        json += '}';
        SCOPED_TRACE(json.toStdString());
        const std::optional<QVariantMap> direct = LQJsonVariant::objectOf(json);
        if (direct) {
            ++readWithoutQt;
            ASSERT_TRUE(sameVariant(*direct, qtReading(json)));
        }
    }
    EXPECT_GT(readWithoutQt, 2500);
}

// Nesting past what is read directly is left to Qt, which bounds it; so is a
// body larger than any frame's, which the parser's kept buffers would grow to.
TEST(JsonVariantTest, DeepNestingAndLargeBodiesAreLeftToQt)
{
    const QByteArray large = "{\"text\":\"" + QByteArray(70 * 1024, 'x') + "\"}";
    EXPECT_FALSE(LQJsonVariant::objectOf(large).has_value());
    const auto largeBody = LQSocketFrameBody::fromBytes(large, 0, large.size());
    EXPECT_EQ(largeBody.jsonObject().value("text").toString().size(), 70 * 1024);

    const QByteArray deep = "{\"a\":" + QByteArray(100, '[') + QByteArray(100, ']') + "}";
    EXPECT_FALSE(LQJsonVariant::objectOf(deep).has_value());
    const QByteArray deeper = "{\"a\":" + QByteArray(5000, '[') + QByteArray(5000, ']') + "}";
    const auto body = LQSocketFrameBody::fromBytes(deeper, 0, deeper.size());
    EXPECT_TRUE(sameVariant(body.jsonObject(), qtReading(deeper)));
}

} // namespace
