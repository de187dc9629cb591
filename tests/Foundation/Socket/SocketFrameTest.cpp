/*
 * Checks the socket's wire format from single integers up to whole streams. LQSocketParse turns
 * numbers and text into bytes and back, LQSocketMessageParse builds and reads frames from them,
 * and LQSocketMessageQueue collects incoming pieces until whole frames can be cut out. A frame is
 * a 46-byte header followed by a UTF-8 body whose byte count stands in the header's len field.
 * Most checks compare getDictionary() results, in which an absent field has no key. The later
 * tests also cover how long a body stays valid after its record or read buffer is gone.
 */
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "LQSocketParse.h"

#include "TestSupport.h"

#include <vector>

namespace
{

// Lets expected bytes be written in spaced groups: "00 00 27 11" becomes four bytes, the number
// 10001.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Builds a record with fixed sid, time and extend2, so tests vary just the cid, body and uid. len
// is counted in UTF-8 bytes. An empty body is passed on as a null QString, which keeps "jsondata"
// out of the dictionary altogether.
LQSocketMessageModel frame(qint32 cid, const QString &body, qint64 uid = 10001)
{
    return LQSocketMessageModel("L", "Q", 2, 1, cid, 123456789, qint32(body.toUtf8().size()), uid,
        1700000000123, 0, 382, body.isEmpty() ? QString() : body);
}

TEST(SocketFrame, IntegersAreBigEndianTwosComplement)
{
    struct Case {
        QByteArray bytes;
        qint64 value;
        int width;
    } cases[] = {
        { hex("FF FF FF FF"), -1, 4 },
        { hex("00 00 27 11"), 10001, 4 },
        { hex("80 00 00 00"), INT32_MIN, 4 },
        { hex("00 00 00 00 00 00 27 11"), 10001, 8 },
        { hex("01 02 03 04 05 06 07 08"), 0x0102030405060708, 8 },
        { hex("FF FF FF FF FF FF FF FE"), -2, 8 },
    };
    // Runs each row both ways through the functions of its width. The 4-byte results are compared
    // with a 64-bit value, so FF FF FF FF has to come back as -1 and not as 4294967295.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        if (c.width == 4) {
            EXPECT_EQ(LQSocketParse::encoderDataWithInt(qint32(c.value)), c.bytes);
            EXPECT_EQ(LQSocketParse::decoderIntWithData(c.bytes), c.value);
        } else {
            EXPECT_EQ(LQSocketParse::encoderDataWithLong(c.value), c.bytes);
            EXPECT_EQ(LQSocketParse::decoderLongWithData(c.bytes), c.value);
        }
    }
    // Shorts are read unsigned, unlike the wider integers: FF FF is 65535, not -1.
    EXPECT_EQ(LQSocketParse::decoderShortWithData(hex("FF FF")), 65535);
    // The second argument is a byte offset. Skipping two bytes leaves 00 01 00 00, which is 65536.
    EXPECT_EQ(LQSocketParse::decoderIntWithData(hex("FF FF 00 01 00 00"), 2), 65536);
    // Too few bytes give 0 and not a partial number. The next line has eight bytes, but from
    // offset 1 only seven are left.
    EXPECT_EQ(LQSocketParse::decoderIntWithData(hex("01 02 03")), 0);
    EXPECT_EQ(LQSocketParse::decoderLongWithData(hex("01 02 03 04 05 06 07 08"), 1), 0);
    // C3 opens a two-byte character and 28 cannot continue it, so the text comes back null.
    EXPECT_TRUE(LQSocketParse::decoderStringWithData("\xC3\x28", 0, 2).isNull());
    // Two bytes from position 2 would run past the end of "abc"; the result is null and not the
    // one byte that is left.
    EXPECT_TRUE(LQSocketParse::subDataWithDataSource("abc", 2, 2).isNull());
}

TEST(SocketFrame, HeaderIsByteExact)
{
    // All eight bytes of the uid differ, so any wrong byte order shows. The body has 14 ASCII
    // bytes and two Chinese characters of 3 bytes each: 20, or 0x14, in len.
    LQSocketMessageModel model
        = frame(2001, QStringLiteral("{\"content\":\"你好\"}"), 0x0102030405060708);
    model.extend1 = 2001;
    const QByteArray expected = hex("4C 51" // L Q
                                    "00 00 00 02" // pid
                                    "00 00 00 01" // version
                                    "00 00 07 D1" // cid 2001
                                    "07 5B CD 15" // sid 123456789
                                    "00 00 00 14" // len: 20 UTF-8 bytes
                                    "01 02 03 04 05 06 07 08" // uid
                                    "00 00 01 8B CF E5 68 7B" // time 1700000000123
                                    "00 00 07 D1" // extend1
                                    "00 00 01 7E") // extend2 382
        + QStringLiteral("{\"content\":\"你好\"}").toUtf8();
    EXPECT_EQ(LQSocketMessageParse::encoderDataWithModel(model), expected);
    // The dictionary form has to give the same bytes as the model form, since both stand for one
    // frame.
    EXPECT_EQ(LQSocketMessageParse::encoderDataWithDictionary(model.getDictionary()), expected);
}

TEST(SocketFrame, MissingFieldsWriteNothing)
{
    // Fields missing from the dictionary are skipped, not filled with zeros. Taking out the 4-byte
    // sid shrinks the header from 46 to 42 bytes, and everything after it moves forward.
    QVariantMap dict = frame(11003, QString()).getDictionary();
    ASSERT_FALSE(dict.contains("jsondata"));
    EXPECT_EQ(LQSocketMessageParse::encoderDataWithDictionary(dict).size(), 46);
    dict.remove("sid");
    EXPECT_EQ(LQSocketMessageParse::encoderDataWithDictionary(dict).size(), 42);
    EXPECT_TRUE(LQSocketMessageParse::encoderDataWithDictionary({}).isEmpty());
}

TEST(SocketFrame, DecodesWhatItEncodes)
{
    const struct {
        const char *name;
        LQSocketMessageModel model;
    } cases[] = {
        { "with body", frame(2005, QStringLiteral("{\"msgid\":\"a1\",\"text\":\"你好\"}")) },
        { "no body", frame(11003, QString()) },
        { "negative and wide values",
            LQSocketMessageModel(
                "L", "Q", -7, 1, -1, 0, 0, -5, INT64_MAX, INT32_MIN, 382, QString()) },
        { "other marks", LQSocketMessageModel("x", "y", 2, 1, 0, 0, 0, 1, 1, 0, 382, QString()) },
    };
    // The length check comes first, so a frame measured wrongly is told apart from one decoded
    // wrongly. The rows include the extremes of the 64-bit time and the 32-bit extend1, and a
    // frame without a body, whose dictionary must lack "jsondata" on both sides.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = LQSocketMessageParse::encoderDataWithModel(c.model);
        ASSERT_EQ(LQSocketMessageParse::getFirstMessageLengthWithSocketData(bytes), bytes.size());
        EXPECT_EQ(LQSocketMessageParse::decoderDictionaryWithSocketData(bytes, bytes.size()),
            c.model.getDictionary());
    }
}

TEST(SocketFrame, BodiesThatAreNotTextOrNotJson)
{
    QByteArray bytes
        = LQSocketMessageParse::encoderDataWithModel(frame(1, QStringLiteral("{\"a\":1}")));
    // Offset 46 is the first body byte, so this replaces the opening brace. C3 followed by a quote
    // mark is not valid UTF-8, and FF cannot occur in UTF-8 at all.
    bytes[46] = char(0xC3); // broken UTF-8
    bytes[0] = char(0xFF); // a mark that is no text
    auto model = LQSocketMessageParse::decoderModelWithSocketData(bytes);
    // Unreadable text costs only the fields it stands in. The record is still made, and its
    // numbers, such as cid 1, stay readable.
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->jsondata.isNull());
    EXPECT_FALSE(model->getDictionary().contains("magic1"));
    EXPECT_EQ(model->cid, 1);

    // getJsonDict() yields a map only for a JSON object; an array or plain text gives an empty
    // one.
    EXPECT_TRUE(frame(1, QStringLiteral("[1,2]")).getJsonDict().isEmpty());
    EXPECT_TRUE(frame(1, QStringLiteral("not json")).getJsonDict().isEmpty());
    EXPECT_EQ(frame(1, QStringLiteral("{\"code\":1}")).getJsonDict().value("code").toInt(), 1);
    // A stated length of 45 is one byte short of a header, so nothing is decoded even though the
    // buffer holds more.
    EXPECT_TRUE(LQSocketMessageParse::decoderDictionaryWithSocketData(bytes, 45).isEmpty());
}

TEST(SocketFrame, FirstFrameLengthNeedsTheWholeFrameAndASaneLength)
{
    const QByteArray empty = LQSocketMessageParse::encoderDataWithModel(frame(11003, QString()));
    const QByteArray full
        = LQSocketMessageParse::encoderDataWithModel(frame(10002, "{\"m\":\"x\"}"));
    // Overwrites len in a bare header. It starts at offset 18, after 2 mark bytes and the four
    // 4-byte fields pid, version, cid and sid.
    auto withLen = [&](qint32 len) {
        QByteArray bytes = empty;
        bytes.replace(18, 4, LQSocketParse::encoderDataWithInt(len));
        return bytes;
    };
    // The result has three meanings: a positive number is the size of the first frame, 0 means
    // wait for more bytes, and kInvalidFrame means that more bytes will not help. A len of exactly
    // 1024 * 1024 is still accepted and just waits for its body, while one byte more is refused.
    const struct {
        const char *name;
        QByteArray buffer;
        qint64 expected;
    } cases[] = {
        { "45 bytes", empty.left(45), 0 },
        { "bare header", empty, 46 },
        { "one and a half frames", full + full.left(30), full.size() },
        { "body not complete", full.chopped(1), 0 },
        { "negative len", withLen(-1), LQSocketMessageParse::kInvalidFrame },
        { "len over the limit", withLen(1024 * 1024 + 1), LQSocketMessageParse::kInvalidFrame },
        { "len at the limit, not there yet", withLen(1024 * 1024), 0 },
        { "largest negative len", withLen(INT32_MIN), LQSocketMessageParse::kInvalidFrame },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LQSocketMessageParse::getFirstMessageLengthWithSocketData(c.buffer), c.expected)
            << c.name;
}

TEST(SocketFrame, CutsFramesOutOfAStreamSplitAnywhere)
{
    // Mixes short bodies, bare headers and multi-byte text, so that splits fall inside headers,
    // bodies and single characters. The two long bodies use different letters: if a later read
    // overwrote the first one's buffer, its text would change.
    const LQSocketMessageModel frames[] = {
        frame(1000, QStringLiteral("{\"code\":1}")),
        frame(11003, QString()),
        frame(2005, QStringLiteral("{\"content\":\"你好, 世界\",\"msgid\":\"m1\"}")),
        frame(0, QString()),
        // Bodies over 512 bytes share the buffer they were cut from, which for
        // a frame split across reads is the queue's join buffer.
        frame(2005, QStringLiteral("{\"content\":\"%1\"}").arg(QString(600, 'a'))),
        frame(2005, QStringLiteral("{\"content\":\"%1\"}").arg(QString(600, 'b'))),
    };
    QByteArray stream;
    QList<QVariantMap> expected;
    for (const auto &f : frames) {
        stream += LQSocketMessageParse::encoderDataWithModel(f);
        expected << f.getDictionary();
    }
    // Records are held to the end: a body must outlive the reads after it.
    using Records = std::vector<LQSocketMessagePtr>;
    // Takes out all the frames that are complete at this point; an unfinished one stays in the
    // queue for the next piece.
    auto cutAll = [](LQSocketMessageQueue &queue, Records &out) {
        while (queue.isHaveAcceptMessage())
            out.push_back(queue.readAcceptMessage());
    };
    auto dictionaries = [](const Records &records) {
        QList<QVariantMap> dicts;
        for (const auto &record : records)
            dicts << record->getDictionary();
        return dicts;
    };
    // Two pieces, split at every byte.
    for (int split = 0; split <= stream.size(); ++split) {
        LQSocketMessageQueue queue;
        Records got;
        // A split at 0 or at the end leaves one empty piece, which is not added. Cutting after
        // both pieces makes the queue carry a partial frame from one read to the next.
        for (const QByteArray &piece : { stream.left(split), stream.mid(split) }) {
            if (!piece.isEmpty())
                queue.addAcceptMessageWithData(piece);
            cutAll(queue, got);
        }
        ASSERT_EQ(dictionaries(got), expected) << "split at " << split;
        // Once the last frame is cut no bytes may stay behind, or the next frame would be read
        // from the wrong place.
        EXPECT_EQ(queue.acceptBufferSize(), 0);
    }
    // Pieces of every size, read after every other piece: frames wait while more bytes come.
    for (int size = 1; size <= stream.size(); ++size) {
        LQSocketMessageQueue queue;
        Records got;
        int pieces = 0;
        for (qsizetype at = 0; at < stream.size(); at += size) {
            queue.addAcceptMessageWithData(stream.mid(at, size));
            // Cutting only after even pieces lets several frames pile up. With three pieces the
            // first cut follows the second, and the cut after the loop takes what the third one
            // completed.
            if (++pieces % 2 == 0)
                cutAll(queue, got);
        }
        cutAll(queue, got);
        ASSERT_EQ(dictionaries(got), expected) << "pieces of " << size;
        EXPECT_EQ(queue.acceptBufferSize(), 0);
    }
    // One byte at a time: each frame comes out with its last byte, not before.
    LQSocketMessageQueue queue;
    Records got;
    // Holds the number of bytes fed when a frame came out. The first frame has 46 header bytes and
    // 10 body bytes, so its entry is 56; the bare header after it ends at 102.
    QList<int> completedAt;
    for (int i = 0; i < stream.size(); ++i) {
        queue.addAcceptMessageWithData(stream.mid(i, 1));
        const size_t before = got.size();
        cutAll(queue, got);
        if (got.size() > before)
            completedAt << i + 1;
    }
    EXPECT_EQ(dictionaries(got), expected);
    // Adds up the encoded sizes to get the position where each frame ends, which is where it
    // should have come out.
    QList<int> ends;
    int end = 0;
    for (const auto &f : frames)
        ends << (end += int(LQSocketMessageParse::encoderDataWithModel(f).size()));
    EXPECT_EQ(completedAt, ends);
}

TEST(SocketFrame, ListFormsCutCompleteFramesAndStopAtARefusedLength)
{
    const LQSocketMessageModel frames[] = {
        frame(1000, QStringLiteral("{\"code\":1}")),
        frame(11003, QString()),
        frame(2005, QStringLiteral("{\"content\":\"你好\"}")),
    };
    QByteArray three;
    QVariantList dicts;
    for (const auto &f : frames) {
        three += LQSocketMessageParse::encoderDataWithModel(f);
        dicts << f.getDictionary();
    }
    const QByteArray next = LQSocketMessageParse::encoderDataWithModel(frame(10002, "{\"m\":1}"));
    // A header naming a body over the limit, followed by that many bytes of
    // well-formed frames: taking its length would swallow them as one frame.
    QByteArray oversized = next.left(46);
    // Goes over the limit by the size of one frame. The filler below reaches that length, so the
    // refusal has to come from the limit and not from missing bytes.
    const qint32 overLimit = qint32(LQSocketMessageParse::kMaxBodyLength + next.size());
    oversized.replace(18, 4, LQSocketParse::encoderDataWithInt(overLimit));
    QByteArray after;
    while (after.size() < overLimit)
        after += next;
    // A negative len whose total lands inside the header: the rest would be read misaligned.
    QByteArray shortLen = next;
    // 46 - 30 gives a total of 16 bytes, so a decoder that skipped that far would take the rest of
    // this header for a new frame.
    shortLen.replace(18, 4, LQSocketParse::encoderDataWithInt(-30));

    // All five buffers must yield the same three frames. An unfinished tail is left out, and a
    // refused length ends the cutting, even where well-formed frames follow it.
    const struct {
        const char *name;
        QByteArray buffer;
    } cases[] = {
        { "three frames", three },
        { "three frames and part of a fourth", three + next.left(50) },
        { "three frames and a bare half header", three + next.left(20) },
        { "a length over the limit", three + oversized + after },
        { "a negative length", three + shortLen + next + next },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LQSocketMessageParse::decoderDictArrayWithSocketData(c.buffer), dicts) << c.name;
    EXPECT_TRUE(LQSocketMessageParse::decoderDictArrayWithSocketData({}).isEmpty());

    // The single form returns the first frame and ignores the rest. In the line below, 50 of the
    // frame's 53 bytes are there, so it returns nothing.
    EXPECT_EQ(LQSocketMessageParse::decoderDictionaryWithSocketData(three + next.left(50)),
        dicts.first().toMap());
    EXPECT_TRUE(LQSocketMessageParse::decoderDictionaryWithSocketData(next.left(50)).isEmpty());
    EXPECT_TRUE(LQSocketMessageParse::decoderDictionaryWithSocketData(oversized + after).isEmpty());

    // Encoding a list leaves out what encodes to nothing.
    EXPECT_EQ(
        LQSocketMessageParse::encoderDataArrayWithDictArray({ dicts[0], QVariantMap {}, dicts[2] }),
        (QList<QByteArray> { LQSocketMessageParse::encoderDataWithModel(frames[0]),
            LQSocketMessageParse::encoderDataWithModel(frames[2]) }));
    EXPECT_TRUE(LQSocketMessageParse::encoderDataArrayWithDictArray({}).isEmpty());
}

TEST(SocketFrame, BodiesTakenOutOfTheirRecordOutliveIt)
{
    // Bodies of up to 512 bytes live in their record's block, longer ones share the read.
    const QString chinese(10, QChar(0x4F60));
    // The wrapper adds 8 bytes, so these bodies measure 38, 512, 513 and 5008 bytes: well inside
    // the limit, exactly on it, one byte over and far over.
    for (const QString &inner :
        { chinese, QString(504, 'x'), QString(505, 'x'), QString(5000, 'x') }) {
        const QString text = QStringLiteral("{\"t\":\"%1\"}").arg(inner);
        SCOPED_TRACE(text.toUtf8().size());
        const QByteArray bytes = LQSocketMessageParse::encoderDataWithModel(frame(2001, text));
        // Declared outside the block, so that the copied body, the moved body and the copied
        // record are still there after the queue and the original record are destroyed.
        LQSocketFrameBody copied, moved;
        std::optional<LQSocketMessageModel> record;
        {
            LQSocketMessageQueue queue;
            queue.addAcceptMessageWithData(bytes);
            auto model = queue.readAcceptMessage();
            ASSERT_TRUE(model);
            EXPECT_EQ(model->jsondata.toString(), text);
            record = *model;
            copied = model->jsondata;
            // The move comes last because it may empty the body that the two copies above are
            // taken from. The cast is needed because the queue hands out records as const.
            moved = std::move(const_cast<LQSocketMessageModel &>(*model).jsondata);
        }
        // The freed blocks go to the next records cut.
        LQSocketMessageQueue other;
        // If one of the bodies still pointed into a freed block, it could now read as a run of y.
        // The new record is kept in a variable so that its block stays in use during the
        // comparisons.
        other.addAcceptMessageWithData(
            LQSocketMessageParse::encoderDataWithModel(frame(2001, QString(text.size(), 'y'))));
        const auto reused = other.readAcceptMessage();
        EXPECT_EQ(copied.toString(), text);
        EXPECT_EQ(moved.toString(), text);
        EXPECT_EQ(record->jsondata.toString(), text);
        EXPECT_EQ(record->getJsonDict().value("t").toString(), inner);
    }
}

TEST(SocketFrame, SendListKeepsOrder)
{
    LQSocketMessageQueue queue;
    // A null record is refused and must not take a place in the list, or the first read below
    // would not return the bytes of a.
    EXPECT_FALSE(queue.addSendMessageWithModel(nullptr));
    auto a = std::make_shared<LQSocketMessageModel>(frame(1, "{\"n\":1}"));
    auto b = std::make_shared<LQSocketMessageModel>(frame(2, QString()));
    queue.addSendMessageWithModel(a);
    queue.addSendMessageWithModel(b);
    // Reading encodes the oldest record and takes it off the list. The second record has no body
    // and still comes out as a frame, so an empty result means that nothing is waiting.
    EXPECT_EQ(queue.readSendMessage(), LQSocketMessageParse::encoderDataWithModel(*a));
    EXPECT_EQ(queue.readSendMessage(), LQSocketMessageParse::encoderDataWithModel(*b));
    EXPECT_FALSE(queue.isHaveSendMessage());
    EXPECT_TRUE(queue.readSendMessage().isEmpty());
}

} // namespace
