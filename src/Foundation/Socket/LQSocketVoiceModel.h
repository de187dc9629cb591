#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// One voice packet: an 18-byte big-endian header (marks, cid, uid, seat,
// len) and its data.
class LQSocketVoiceModel
{
public:
    static constexpr qint64 kHeaderLength = 18;

    QString magic1;
    QString magic2;
    qint16 cid = 0;
    qint64 uid = 0;
    qint16 barseat = 0;
    qint32 len = 0;
    QByteArray data;

    LQSocketVoiceModel() = default;
    LQSocketVoiceModel(const QString &magic1, const QString &magic2, qint16 cid, qint64 uid,
        qint16 barseat, qint32 len, const QByteArray &data);

    // len is written as stored; the caller makes it the data's length.
    QByteArray toData() const;
    QString getMessage() const;
    // The data as a JSON object; empty when there is none.
    QVariantMap getJson() const;
};
