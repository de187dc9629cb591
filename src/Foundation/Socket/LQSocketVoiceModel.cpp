/*
 * Holds one voice packet and writes it as header then data, in the field order LQVoiceDataReader
 * reads back.
 */
#include "LQSocketVoiceModel.h"

#include "LQSocketParse.h"

#include <QJsonDocument>
#include <QJsonObject>

LQSocketVoiceModel::LQSocketVoiceModel(const QString &magic1, const QString &magic2, qint16 cid,
    qint64 uid, qint16 barseat, qint32 len, const QByteArray &data)
    : magic1(magic1)
    , magic2(magic2)
    , cid(cid)
    , uid(uid)
    , barseat(barseat)
    , len(len)
    , data(data)
{
}

QByteArray LQSocketVoiceModel::toData() const
{
    // The header is 1 + 1 + 2 + 8 + 2 + 4 = 18 bytes only while each magic is a single UTF-8 byte;
    // any other size shifts the fields after it.
    return magic1.toUtf8() + magic2.toUtf8() + LQSocketParse::encoderDataWithShort(cid)
        + LQSocketParse::encoderDataWithLong(uid) + LQSocketParse::encoderDataWithShort(barseat)
        + LQSocketParse::encoderDataWithInt(len) + data;
}

QString LQSocketVoiceModel::getMessage() const
{
    return QString::fromUtf8(data);
}

QVariantMap LQSocketVoiceModel::getJson() const
{
    // Malformed JSON, or a top level that is not an object, also gives an empty map.
    return data.isEmpty() ? QVariantMap() : QJsonDocument::fromJson(data).object().toVariantMap();
}
