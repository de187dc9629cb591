#pragma once

#include "LQSocketMessageModel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVariantMap>
#include <QtEndian>

// Frame codec: a record to bytes, the length of the first complete frame of a
// receive buffer, and one frame's bytes back to a record.
class LQSocketMessageParse
{
public:
    static constexpr qint64 kHeaderLength = 46;
    static constexpr qint64 kLenOffset = 18; // where the header holds the body's length
    // Bodies above this are refused: no peer of ours sends them, and reading
    // them would let one header make the buffer grow without end.
    static constexpr qint64 kMaxBodyLength = 1024 * 1024;
    static constexpr qint64 kMaxFrameLength = kHeaderLength + kMaxBodyLength;
    // getFirstMessageLengthWithSocketData's answer for a header whose len is
    // negative or over the limit: the stream cannot be trusted any more.
    static constexpr qint64 kInvalidFrame = -1;

    // Keys walked in header order; a missing key writes nothing. Empty for an
    // empty dictionary.
    static QByteArray encoderDataWithDictionary(const QVariantMap &dict);
    // The same bytes for a complete record, without the dictionary.
    static QByteArray encoderDataWithModel(const LQSocketMessageModel &model);

    // 46 + len of the first frame once the buffer holds all of it, 0 while it
    // does not, kInvalidFrame for an impossible len.
    static qint64 getFirstMessageLengthWithSocketData(QByteArrayView buffer)
    {
        const qint64 total = frameLengthInHeader(buffer);
        return total > 0 && buffer.size() < total ? 0 : total;
    }
    // 46 + len as the first frame's header names it, whether or not the rest
    // has come; 0 while the header is incomplete, kInvalidFrame for an impossible len.
    // Both inline: the cutter asks them several times per frame.
    static qint64 frameLengthInHeader(QByteArrayView buffer)
    {
        if (buffer.size() < kHeaderLength)
            return 0;
        const qint64 len = qFromBigEndian<qint32>(buffer.data() + kLenOffset);
        return len < 0 || len > kMaxBodyLength ? kInvalidFrame : kHeaderLength + len;
    }

    // One frame's bytes (exactly 46 + len) to a record; null when too short.
    static std::shared_ptr<LQSocketMessageModel> decoderModelWithSocketData(QByteArrayView frame);
    // The frame of length bytes at offset of chunk; its body shares the chunk.
    static std::shared_ptr<LQSocketMessageModel> decoderModelWithSocketData(
        const QByteArray &chunk, qint64 offset, qint64 length);
    // The frame dictionary; empty with a log line when the bytes are missing or short.
    static QVariantMap decoderDictionaryWithSocketData(const QByteArray &data, qint64 msgLen);

    // List forms. The first complete frame of a buffer; empty with a log line
    // while there is none.
    static QVariantMap decoderDictionaryWithSocketData(const QByteArray &buffer);
    // Every complete frame of a buffer, in order; a trailing partial frame is
    // dropped, and cutting stops (logged) at a length the receive buffer
    // refuses, since nothing after it can be trusted to start a frame.
    static QVariantList decoderDictArrayWithSocketData(const QByteArray &buffer);
    // Each dictionary's frame, in order; those that encode to nothing are left out.
    static QList<QByteArray> encoderDataArrayWithDictArray(const QVariantList &dicts);
};
