#pragma once

#include "LQSocketVoiceModel.h"

#include <QByteArray>

#include <optional>

// Reads big-endian fields one after another from a block of bytes; the
// position stays with the reader, so a second read goes on where the first
// stopped. A read past the end gives 0 or nothing and still moves on.
class LQVoiceDataReader
{
public:
    explicit LQVoiceDataReader(QByteArray data)
        : m_data(std::move(data))
    {
    }

    qint64 getIdx() const { return m_idx; }
    void setIdx(qint64 idx) { m_idx = idx; }

    qint16 readShort();
    qint32 readInt();
    qint64 readLong();
    QString readString(qint64 length);
    QByteArray readData(qint64 length);

    // One packet from the position on; none when the bytes are too short or
    // len is negative.
    std::optional<LQSocketVoiceModel> toVoiceModel();
    QString hexadecimalString() const { return QString::fromLatin1(m_data.toHex()); }

private:
    QByteArray m_data;
    qint64 m_idx = 0;
};
