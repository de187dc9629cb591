#include "PushTablesFixture.h"

#include "LQChatLineBound.h"
#include "LQDBHelper.h"
#include "LQSingleChatCacheOperate.h"
#include "LQYaoYouDBOperate.h"

#include <QJsonDocument>

namespace
{

struct JsonFilingCase {
    qint32 cid;
    qint64 sender; // -1: the signed-in user
    const char *body; // "ME" stands for the signed-in user's uid
    qint32 extend1 = 0;
};

// Frames a server or a peer could send, bodies as raw JSON.
const JsonFilingCase kJsonFilingCases[] = {
    { 2001, 4001,
        R"({"msgid":"a1","content":"hi","userinfo":{"uid":4001,"nickname":"n1","sex":"1"}})" },
    { 2001, 4001,
        R"({"msgid":"a2","content":"你好，世界😀","userinfo":{"nickname":"张三","level":12}})" },
    { 2001, 4002,
        R"({"msgid":12345,"content":"n","level":"7","sex":1,"duration":2.5,"num":1e20,"isFriend":true,"overtime":-3})" },
    { 2001, 4002,
        R"({"msgid":"a4","content":{"text":"t","n":[1,2.5,"三"]},"title":[1,"b"],"icon":{}})" },
    { 2001, 4002, R"({"content":"no id"})" },
    { 2001, 4002, R"({"msgid":"","content":"empty id"})" },
    { 2001, 4002, R"({"msgid":"a6"})" },
    { 2001, 4003,
        R"({"msgid":"a7","content":null,"nickname":"body","userinfo":{"nickname":null,"face":"f.png"}})" },
    { 2001, 4003,
        R"({"msgid":"a8","Content":"upper","content":"lower","CONTENT":"caps","MsgId":"a8x"})" },
    { 2001, 4003, R"({"msgid":"a9","content":"first","content":"second"})" },
    { 2001, 4003, R"({"msgid":"a10","content":"once"})" },
    { 2001, 4003, R"({"msgid":"a10","content":"twice"})" },
    { 2001, 4004,
        R"({"msgid":"a11","room":{"roomId":"r1","roomName":"房间","content":"room text"},"content":"body"})" },
    { 2001, 4004, R"({"msgid":"a12","room":"not an object","userinfo":["no"],"content":"c"})" },
    { 2001, 4004,
        R"({"msgid":"a13","content":"c","time":"123","cid":"9","uid":"1","userinfo":{"content":"ui","uid":9,"markname":"m"}})" },
    { 2005, 4005, R"({"msgid":"a14","content":"p.jpg","md5":"abc"})", 2002 },
    { 2001, -1, R"({"msgid":"a15","touid":"4005","content":"mine"})" },
    { 2001, 0, R"({"msgid":"a15","status":"1","code":0,"touid":"4005"})" },
    { 2019, 4005, R"({"msgid":"a16","bid":"b1","type":1,"content":"恭喜"})" },
    { 2020, -1, R"({"msgid":"a17","bid":"b1","touid":"4005","content":"taken"})" },
    { 2032, 4006, R"({"msgid":"a18","content":"gift","userinfo":{"nickname":"friend"}})", 1 },
    { 2032, 4007, R"({"msgid":"a19","content":"gift","userinfo":{"nickname":"stranger"}})", 1 },
    { 2001, 4008, R"([1,2])" },
    { 2001, 4008, R"(not json)" },
    { 2001, 4008, R"({"msgid":"a20","内容":"x","content":"\u0000nul","nickname":"tab\there"})" },
    // Escapes, surrogate pairs (a lone one too), numbers given as strings or
    // past every integer, nulls and booleans where a column is, broken text.
    { 2001, 4009, R"({"msgid":"e1","content":"q\"b\\s\/n\nt\u00e9\ud83d\ude00"})" },
    { 2001, 4009, R"({"msgid":"e2","content":"\ud800 alone"})" },
    { 2001, 4009, R"({"msgid":"007","content":"1e3","level":"12","duration":"2.50","num":"-0"})" },
    { 2001, 4009,
        R"({"msgid":"e4","level":9223372036854775807,"num":18446744073709551615,"duration":-0.0,"sex":1.0,"overtime":-9223372036854775808})" },
    { 2001, 4009, R"({"msgid":"e5","num":1e400})" },
    { 2001, 4009,
        R"({"msgid":"e6","content":null,"room":null,"userinfo":null,"status":null,"touid":null,"isFriend":false})" },
    { 2001, 4009, R"({"msgid":"e7","content":"cut)" },
    { 2001, 4009, R"({"msgid":"e8"} trailing)" },
    { 2001, 4009, R"({"msgid":"e9","userinfo":{}})" },
    // Whole numbers written as fractions or powers are integers once parsed.
    { 2001, 4009, R"({"msgid":"e10","sex":1e18,"level":2.5e1,"content":0.0})" },
};

} // namespace

// Chat frames filed from their JSON body, read as text or parsed, leave the
// same rows, in every table, as the same frames filed from their dictionaries.
TEST_F(PushTablesTest, ChatFramesFromJsonFileTheRowsOfTheirDictionaries)
{
    enum Source { Dictionaries, ParsedJson, JsonText };
    const auto file = [this](Source source) {
        for (const QString &table : tables())
            LQDBHelper::deleteAllDataFromTableWithName(table);
        EXPECT_TRUE(LQYaoYouDBOperate::updateFriendSetWithUid("4006", "2"));
        QList<LQPushFrame> frames;
        qint64 time = 1'700'000'000'000;
        for (const JsonFilingCase &c : kJsonFilingCases) {
            const qint64 sender = c.sender < 0 ? me.toLongLong() : c.sender;
            const QByteArray text = QString::fromUtf8(c.body).replace("ME", me).toUtf8();
            const QJsonObject body = QJsonDocument::fromJson(text).object();
            const QVariantMap header { { "cid", c.cid }, { "uid", sender }, { "time", ++time },
                { "extend1", c.extend1 }, { "pid", 2 } };
            const auto makeHeader = [header] { return header; };
            frames << (source == JsonText
                    ? LQPushFrame::fromJsonText(c.cid, sender, time, c.extend1, text, makeHeader)
                    : source == ParsedJson
                    ? LQPushFrame::fromJson(c.cid, sender, time, c.extend1, body, makeHeader)
                    : LQPushFrame::fromDictionary(header, body.toVariantMap()));
        }
        EXPECT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(frames));

        QMap<QString, platform::SqlRows> rows;
        for (const QString &table : tables())
            rows.insert(table, rawQuery(QString("SELECT * FROM [%1] ORDER BY rowid").arg(table)));
        return rows;
    };
    const auto fromDictionaries = file(Dictionaries);
    for (const Source source : { ParsedJson, JsonText }) {
        SCOPED_TRACE(source == JsonText ? "read as text" : "parsed");
        const auto fromJson = file(source);
        ASSERT_EQ(fromJson.keys(), fromDictionaries.keys());
        for (auto it = fromDictionaries.begin(); it != fromDictionaries.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const platform::SqlRows &json = fromJson[it.key()];
            ASSERT_EQ(json.size(), it.value().size());
            for (qsizetype r = 0; r < json.size(); ++r)
                EXPECT_EQ(json.at(r), it.value().at(r)) << "row " << r;
        }
    }
    const auto fromJson = file(JsonText);
    // The comparison saw the tricky rows.
    EXPECT_EQ(column("4001", "content"), (QStringList { "hi", "你好，世界😀" }));
    EXPECT_EQ(column("4002", "msgid"), (QStringList { "12345", "a4", "a6" }));
    EXPECT_TRUE(column("4002", "content").value(1).contains(R"("text":"t")"));
    EXPECT_EQ(column("4003", "content"), (QStringList { "", "lower", "second", "once" }));
    EXPECT_EQ(column("4005", "status"), (QStringList { "", "1", "", "" }));
    EXPECT_FALSE(fromJson.contains("SingleChat4007Table"));
    EXPECT_EQ(column("4009", "msgid").mid(0, 3), (QStringList { "e1", "e2", "007" }));
    EXPECT_EQ(column("4009", "content").value(0), QString::fromUtf8("q\"b\\s/n\nt\u00e9😀"));
    EXPECT_EQ(column("4009", "level").value(2), "12");
}

// Bodies the quick reader leaves to the parsed object (far larger than a chat
// message, nested past any parser's depth) change nothing for their
// neighbours in the burst: the large one is filed whole, the nested one as
// the parsed object gives it, and the plain ones as ever.
TEST_F(PushTablesTest, BodiesTooLargeOrDeepForTheReaderAreFiledFromTheParsedObject)
{
    const QByteArray large = QByteArray(200'000, 'x');
    const QByteArray nested = QByteArray(5'000, '[') + QByteArray(5'000, ']');
    const QByteArray bodies[] = {
        R"({"msgid":"p1","content":"before"})",
        R"({"msgid":"big","content":")" + large + R"("})",
        R"({"msgid":"deep","content":)" + nested + "}",
        R"({"msgid":"p2","content":"after"})",
    };
    QList<LQPushFrame> frames;
    qint64 time = 1'700'000'000'000;
    for (const QByteArray &body : bodies) {
        ++time; // apart from the call: its arguments are not evaluated in order
        frames << LQPushFrame::fromJsonText(2001, 4101, time, 0, body, [time] {
            return QVariantMap { { "cid", 2001 }, { "uid", 4101 }, { "time", time } };
        });
    }
    EXPECT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(frames));

    const QStringList msgids = column("4101", "msgid");
    const QStringList contents = column("4101", "content");
    EXPECT_EQ(msgids.first(), "p1");
    EXPECT_EQ(msgids.last(), "p2");
    ASSERT_TRUE(msgids.contains("big"));
    EXPECT_EQ(contents.at(msgids.indexOf("big")), QString::fromLatin1(large));
    EXPECT_EQ(contents.last(), "after");
}

// A received packet's greeting (or password, shown in its place) keeps to a
// chat line's bound however it is filed, and a pair of surrogates is never
// split at the cut; a text message is no greeting and is filed whole. NUL
// characters, at which a reader of C strings stops, are left out of any line.
TEST_F(PushTablesTest, RedPacketGreetingsKeepToAChatLinesBound)
{
    const QString withNul = QStringLiteral("前") + QChar(0) + QStringLiteral("后") + QChar(0);
    const int bound = LQChatLineBound::kMaxLength;
    const QString wide = QString(bound - 1, QChar(u'福')) + QString::fromUtf8("😀") + "tail";
    const QString huge = QString(100'000, QChar(u'喜'));
    struct Case {
        qint32 cid;
        const char *msgid;
        const char *field;
        QString sent;
        QString kept;
    };
    const Case cases[] = {
        { 2019, "g1", "content", huge, huge.left(bound) },
        { 2019, "g2", "content", wide, wide.left(bound - 1) },
        { 2019, "g3", "pwd", huge, huge.left(bound) },
        { 2019, "g4", "content", huge.left(bound), huge.left(bound) },
        { 2001, "t1", "content", huge, huge },
        { 2001, "n1", "content", withNul, QStringLiteral("前后") },
        { 2019, "n2", "pwd", withNul, QStringLiteral("前后") },
    };
    for (const bool asText : { true, false }) {
        SCOPED_TRACE(asText ? "read as text" : "from dictionaries");
        for (const QString &table : tables())
            LQDBHelper::deleteAllDataFromTableWithName(table);
        QList<LQPushFrame> frames;
        qint64 time = 1'700'000'000'000;
        for (const Case &c : cases) {
            ++time;
            const QJsonObject body { { "msgid", c.msgid }, { "bid", QString("b-") + c.msgid },
                { "type", QString(c.field) == "pwd" ? 2 : 1 }, { c.field, c.sent } };
            const QVariantMap header { { "cid", c.cid }, { "uid", 4201 }, { "time", time } };
            frames << (asText ? LQPushFrame::fromJsonText(c.cid, 4201, time, 0,
                           QJsonDocument(body).toJson(QJsonDocument::Compact),
                           [header] { return header; })
                              : LQPushFrame::fromDictionary(header, body.toVariantMap()));
        }
        ASSERT_TRUE(LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(frames));
        const QStringList msgids = column("4201", "msgid");
        for (const Case &c : cases) {
            SCOPED_TRACE(c.msgid);
            const qsizetype at = msgids.indexOf(c.msgid);
            ASSERT_GE(at, 0);
            EXPECT_EQ(column("4201", c.field).at(at), c.kept);
        }
    }
}
