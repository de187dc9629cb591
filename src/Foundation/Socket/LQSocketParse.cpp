/*
 * Converts integers to big-endian bytes, text to UTF-8, and both back again. The checked decoders
 * first ask fits whether the range lies inside the data, then make the unchecked read; a range
 * that falls outside gives a log line and 0 or a null result. A caller that must tell a real 0
 * from a failed read has to check the size itself.
 */
#include "LQSocketParse.h"

#include "Log.h"

#include <QStringDecoder>
#include <QtEndian>

namespace
{

bool fits(const QByteArray &data, qint64 begin, qint64 length)
{
    // Subtracting length, once it is known not to be negative, avoids the overflow that begin +
    // length could run into. With 10 bytes and length 4, begin may be 0 to 6; with length 12 the
    // limit is -2 and no begin passes.
    return begin >= 0 && length >= 0 && begin <= data.size() - length;
}

template <typename T> QByteArray bigEndian(T value)
{
    // The bytes may start uninitialised because qToBigEndian writes all sizeof(T) of them: a
    // qint16 of 258 becomes 01 02.
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

QByteArray LQSocketParse::encoderDataWithInt(qint32 value)
{
    return bigEndian(value);
}

QByteArray LQSocketParse::encoderDataWithShort(qint16 value)
{
    return bigEndian(value);
}

QByteArray LQSocketParse::encoderDataWithLong(qint64 value)
{
    return bigEndian(value);
}

QByteArray LQSocketParse::encoderDataWithString(const QString &text)
{
    if (text.isEmpty()) {
        LQLog(QStringLiteral("编码Socket字符串数据失败，字符串参数为空"));
        return {};
    }
    return text.toUtf8();
}

qint32 LQSocketParse::decoderIntWithData(const QByteArray &data, qint64 begin)
{
    if (!fits(data, begin, 4)) {
        LQLog(QStringLiteral("--->Socket解析Int类型数据错误，data数据为空或字节流不足"));
        return 0;
    }
    return readInt32(data.constData() + begin);
}

quint16 LQSocketParse::decoderShortWithData(const QByteArray &data, qint64 begin)
{
    if (!fits(data, begin, 2)) {
        LQLog(QStringLiteral("--->Socket解析Int类型数据错误，data数据为空或字节流不足"));
        return 0;
    }
    return qFromBigEndian<quint16>(data.constData() + begin);
}

qint64 LQSocketParse::decoderLongWithData(const QByteArray &data, qint64 begin)
{
    if (!fits(data, begin, 8)) {
        LQLog(QStringLiteral("--->Socket解析Long类型数据错误，data数据为空或字节流不足"));
        return 0;
    }
    return readInt64(data.constData() + begin);
}

QString LQSocketParse::decoderStringWithData(const QByteArray &data, qint64 begin, qint64 length)
{
    // Returns before the range check, so an empty field leaves no log line.
    if (length <= 0)
        return {};
    if (!fits(data, begin, length)) {
        LQLog(QStringLiteral("--->Socket解析String类型数据错误，data数据为空或字节流不足"));
        return {};
    }
    return strictUtf8(data.constData() + begin, length);
}

QByteArray LQSocketParse::subDataWithDataSource(const QByteArray &data, qint64 begin, qint64 length)
{
    if (!fits(data, begin, length)) {
        LQLog(QStringLiteral("--->Socket解析截取Data数据数据错误，data数据为空或字节流不足"));
        return {};
    }
    return data.mid(begin, length);
}

QString LQSocketParse::strictUtf8(const char *bytes, qint64 length)
{
    // Stateless makes a sequence cut off at the end an error instead of a state kept for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode gives a lazy result; storing it as a QString runs the conversion, which must happen
    // before hasError is asked.
    QString text = decoder.decode(QByteArrayView(bytes, length));
    if (decoder.hasError())
        return {};
    return text;
}
