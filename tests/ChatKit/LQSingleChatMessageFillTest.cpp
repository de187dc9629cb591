/*
 * Tests how a socket frame is turned into a chat message: which source wins for a field, how the
 * kind is chosen and how text is cleaned or cut. Each case builds a frame with a JSON body, fills
 * a fresh model from it and compares the model's dictionary with the expected fields. No window or
 * signed-in user is needed, so these are plain tests without a fixture.
 */
#include "TestSupport.h"

#include "LQChatLineBound.h"
#include "LQSingleChatMessageFill.h"

namespace
{

LQSocketMessageModel frame(qint32 cid, qint64 uid, qint32 extend1, const QString &body)
{
    LQSocketMessageModel f;
    f.cid = cid;
    f.uid = uid;
    // The fixed time shows up as the text 1700000000123 wherever the body brings no time of its
    // own.
    f.time = 1'700'000'000'123;
    f.extend1 = extend1;
    f.jsondata = body;
    return f;
}

TEST(LQSingleChatMessageFillTest, FillsFromFrameBodyUserinfoAndRoomInOrder)
{
    const int bound = LQChatLineBound::kMaxLength;
    // The character is a single UTF-16 unit, so cutting at the bound can't split one in half.
    const QString huge(100'000, QChar(u'喜'));
    // Userinfo wins over the body, the body over the frame, and the room only fills gaps. With a
    // nickname in all three parts of the JSON, "user" stays; the body's time 5 beats the frame's;
    // the room's cid 9 loses to 2001, but its title is kept. The uid is the exception and comes
    // from the frame alone. Command 2005 takes its kind from extend1, while 2012 ignores an
    // extend1 of 7.
    struct Case {
        const char *name;
        LQSocketMessageModel frame;
        QVariantMap before; // fields set on the model first
        QVariantMap expected;
    } cases[] = {
        { "peer message takes its kind from extend1",
            frame(2005, 42, 2002, R"({"objkey":"img/a.jpg","msgid":"m1"})"), {},
            { { "cid", "2002" }, { "uid", "42" }, { "objkey", "img/a.jpg" }, { "msgid", "m1" },
                { "time", "1700000000123" } } },
        { "other commands keep their number",
            frame(2012, 42, 7, R"({"roomid":"r9","roomName":"Hall"})"), {},
            { { "cid", "2012" }, { "roomId", "r9" }, { "roomName", "Hall" } } },
        { "null leaves the field, a number becomes text",
            frame(2001, 42, 0, R"({"content":null,"num":5})"), { { "content", "kept" } },
            { { "content", "kept" }, { "num", "5" } } },
        { "userinfo over body over frame over room",
            frame(2001, 42, 0,
                R"({"time":"5","nickname":"body","room":{"nickname":"room","title":"roomTitle","time":"1","cid":"9"},)"
                R"("userinfo":{"nickname":"user","sex":"1"}})"),
            {},
            { { "cid", "2001" }, { "time", "5" }, { "nickname", "user" }, { "sex", "1" },
                { "title", "roomTitle" } } },
        { "the sender is the header's uid, whatever the body says",
            frame(2005, 42, 2001,
                R"({"uid":"7","UID":"8","userinfo":{"uid":"9"},"room":{"uid":"10"}})"),
            {}, { { "uid", "42" } } },
        { "no body fills from the header", frame(2003, 11, 0, QString()), {},
            { { "cid", "2003" }, { "uid", "11" } } },
        // Shown as it is filed: no NUL character, a greeting within a chat line's bound.
        { "NUL characters are left out", frame(2001, 42, 0, R"({"content":"a\u0000b\u0000"})"), {},
            { { "content", "ab" } } },
        { "a packet's greeting is cut to a chat line",
            frame(2005, 42, 2019, QStringLiteral(R"({"content":"%1","pwd":"%1"})").arg(huge)), {},
            { { "content", huge.left(bound) }, { "pwd", huge.left(bound) } } },
        { "a text is no greeting",
            frame(2001, 42, 0, QStringLiteral(R"({"content":"%1"})").arg(huge)), {},
            { { "content", huge } } },
    };
    for (const auto &c : cases) {
        // A new model for each case, so fields of the one before can't fill in for missing ones.
        LQSingleChatMessageModel model;
        model.setValueWithDict(c.before);
        LQSingleChatMessageFill::messageModelFromModel(model, c.frame);
        const QVariantMap got = model.getDictionary();
        // Only the listed fields are compared; further ones in the model pass unnoticed, while a
        // missing one gives an invalid value and fails.
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(got.value(it.key()), it.value()) << c.name << ": " << it.key().toStdString();
    }
}

} // namespace
