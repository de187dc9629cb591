#pragma once

#include <QByteArray>
#include <QString>
#include <QMetaType>
#include <QVariantMap>

#include <memory>

// One frame of the message and room sockets: the 46-byte big-endian header and
// a UTF-8 JSON body. Built by the command builders or cut from a stream, then
// shared read-only.
class LQSocketMessageModel {
public:
    QString magic1;
    QString magic2;
    qint32 pid = 0;
    qint32 version = 0;
    qint32 cid = 0;
    qint32 sid = 0;
    qint32 len = 0;
    qint64 uid = 0;
    qint64 time = 0;
    qint32 extend1 = 0;
    qint32 extend2 = 0;
    // The body; null when the frame has none (or it is not UTF-8).
    QString jsondata;

    LQSocketMessageModel() = default;
    LQSocketMessageModel(const QString &magic1, const QString &magic2, qint32 pid,
                         qint32 version, qint32 cid, qint32 sid, qint32 len, qint64 uid,
                         qint64 time, qint32 extend1, qint32 extend2, const QString &jsondata);

    // The frame dictionary: the twelve field names, jsondata left out when absent.
    QVariantMap getDictionary() const;
    // Keys matched without regard to case; numbers may come as text.
    static std::shared_ptr<LQSocketMessageModel> initWithJsonDict(const QVariantMap &dict);

    // The body as a JSON object; empty when absent, empty or not an object.
    QVariantMap getJsonDict() const;
    // Replaces the body text; len stays as it was.
    void setJsonDictWithDict(const QVariantMap &dict);

    // Who sent the frame: the header's uid, which the server vouches for. A
    // uid inside the body is the sender's own claim and never counts.
    QString senderUid() const { return QString::number(uid); }
};

using LQSocketMessagePtr = std::shared_ptr<const LQSocketMessageModel>;

// Frame notifications carry the record as their object.
Q_DECLARE_METATYPE(LQSocketMessagePtr)
