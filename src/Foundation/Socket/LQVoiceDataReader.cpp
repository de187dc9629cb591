/*
 * Reads a voice packet front to back with a cursor, m_idx, that each read moves on by the width it
 * asked for. toVoiceModel checks the size before the header and again before the data, so the
 * decoders' 0 for missing bytes does not end up in a packet.
 */
#include "LQVoiceDataReader.h"

#include "LQSocketParse.h"

qint16 LQVoiceDataReader::readShort()
{
    // The decoder gives 0 to 65535; the cast brings the sign back, so 65535 becomes -1.
    const qint16 value = qint16(LQSocketParse::decoderShortWithData(m_data, m_idx));
    m_idx += 2;
    return value;
}

qint32 LQVoiceDataReader::readInt()
{
    const qint32 value = LQSocketParse::decoderIntWithData(m_data, m_idx);
    m_idx += 4;
    return value;
}

qint64 LQVoiceDataReader::readLong()
{
    const qint64 value = LQSocketParse::decoderLongWithData(m_data, m_idx);
    m_idx += 8;
    return value;
}

QString LQVoiceDataReader::readString(qint64 length)
{
    const QString text = LQSocketParse::decoderStringWithData(m_data, m_idx, length);
    // A negative length must not move the cursor backwards. A failed read still moves it by the
    // full length.
    m_idx += std::max<qint64>(0, length);
    return text;
}

QByteArray LQVoiceDataReader::readData(qint64 length)
{
    const QByteArray bytes = LQSocketParse::subDataWithDataSource(m_data, m_idx, length);
    m_idx += std::max<qint64>(0, length);
    return bytes;
}

std::optional<LQSocketVoiceModel> LQVoiceDataReader::toVoiceModel()
{
    if (m_data.size() < LQSocketVoiceModel::kHeaderLength)
        return std::nullopt;
    LQSocketVoiceModel model;
    model.magic1 = readString(1);
    model.magic2 = readString(1);
    model.cid = readShort();
    model.uid = readLong();
    model.barseat = readShort();
    model.len = readInt();
    // The sum is made in 64 bits, so a len near the qint32 maximum can't wrap. A len of 5 needs at
    // least 23 bytes; bytes beyond that are left unread.
    if (model.len < 0 || m_data.size() < qint64(model.len) + LQSocketVoiceModel::kHeaderLength)
        return std::nullopt;
    // A packet without data gets an empty array that is not null.
    model.data = model.len == 0 ? QByteArray("") : readData(model.len);
    return model;
}
