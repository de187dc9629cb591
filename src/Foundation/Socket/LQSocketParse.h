#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

// Big-endian integer and UTF-8 text codecs of the socket frames. Decoders give
// 0 (or a null text) with a log line when the bytes are too short.
class LQSocketParse
{
public:
    static QByteArray encoderDataWithInt(qint32 value);
    static QByteArray encoderDataWithShort(qint16 value);
    static QByteArray encoderDataWithLong(qint64 value);
    // Null for an empty text.
    static QByteArray encoderDataWithString(const QString &text);

    static qint32 decoderIntWithData(const QByteArray &data, qint64 begin = 0);
    // 0 to 65535, not sign-extended.
    static quint16 decoderShortWithData(const QByteArray &data, qint64 begin = 0);
    static qint64 decoderLongWithData(const QByteArray &data, qint64 begin = 0);
    // Null when length <= 0, the bytes are too short or not valid UTF-8.
    static QString decoderStringWithData(const QByteArray &data, qint64 begin, qint64 length);
    static QString decoderStringWithData(const QByteArray &data, qint64 length)
    {
        return decoderStringWithData(data, 0, length);
    }
    // Null when the range does not fit.
    static QByteArray subDataWithDataSource(const QByteArray &data, qint64 begin, qint64 length);

    // Unchecked big-endian reads for callers that have checked the length
    // (inline: the frame cutter reads nine per frame).
    static qint32 readInt32(const char *bytes) { return qFromBigEndian<qint32>(bytes); }
    static qint64 readInt64(const char *bytes) { return qFromBigEndian<qint64>(bytes); }
    // Strict UTF-8: null on any invalid sequence.
    static QString strictUtf8(const char *bytes, qint64 length);
};
