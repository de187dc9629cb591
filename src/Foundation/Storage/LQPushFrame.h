#pragma once

#include "LQFieldNameIndex.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class LQBaseModel;

// A message-socket frame as the storage layer files it: the header fields
// (the frame's dictionary) and the parsed JSON body. The storage layer sits
// below the sockets, so the batch writer hands frames over in this shape.
// A frame made from JSON keeps its body as the parsed object and makes its
// dictionaries only when fillDictionaries() is asked: most chat frames are
// filed straight from the object.
struct LQPushFrame {
    qint32 cid = 0;
    qint64 uid = 0; // the header's sender, vouched for by the server
    qint64 time = 0;
    qint32 extend1 = 0;
    QVariantMap header;
    QVariantMap body;
    bool jsonBody = false; // body and header wait in the JSON and makeHeader
    // The body's UTF-8 text when it came unparsed (a reader may take it as
    // it is); json() parses it on first use.
    QByteArray jsonText;
    std::function<QVariantMap()> makeHeader;

    // header: the frame's twelve fields by name (cid, uid, time, extend1, ...).
    static LQPushFrame fromDictionary(const QVariantMap &header, const QVariantMap &body);
    // makeHeader gives the dictionary fromDictionary would take.
    static LQPushFrame fromJson(qint32 cid, qint64 uid, qint64 time, qint32 extend1,
        QJsonObject body, std::function<QVariantMap()> makeHeader);
    // The same with the body as its text, parsed only when a reader asks.
    static LQPushFrame fromJsonText(qint32 cid, qint64 uid, qint64 time, qint32 extend1,
        QByteArray text, std::function<QVariantMap()> makeHeader);
    // The JSON body as an object (empty when it is none).
    const QJsonObject &json() const;
    // Makes header and body of a JSON frame (cid as it is now); no-op otherwise.
    void fillDictionaries();

    QString senderUid() const { return QString::number(uid); }
    QString timeText() const { return QString::number(time); }
    // The signed-in user's own frame (the client writes its uid into every header).
    bool isOwn(const QString &myUid) const;
    // The other user of a one-to-one frame: the header's sender for a received
    // frame, the body's "touid" only for the user's own outgoing frame. Empty
    // when there is none that names a user (never a body's word for a peer's frame).
    QString peerUid(const QString &myUid) const;
    // The same with the body's "touid" as read already.
    QString peerUid(const QString &myUid, const QString &touid) const;
    // The body's member as it would stand in the body dictionary.
    QVariant bodyValue(const QString &key) const;
    // The body's member as text, empty when absent or not a scalar.
    QString bodyText(const QString &key) const;
    QVariantMap userinfo() const;
    bool hasUserinfo() const;
    // A member's value as text as bodyText gives it.
    static QString textOf(const QVariant &value);

private:
    mutable std::optional<QJsonObject> m_json;
};

// Fills a record from a JSON object as LQBaseModel::setValueWithDict fills it
// from the object's dictionary, converting only the members that name a field.
// Made once per record type from its field names.
class LQJsonRecordFill
{
public:
    explicit LQJsonRecordFill(const QStringList &fieldNames);
    void fill(LQBaseModel &record, const QJsonObject &object) const;
    // The same into a row of text fields, one per field name in order: each
    // takes the text a text field of a record would hold.
    void fill(QStringList &row, const QJsonObject &object) const;

private:
    // Calls store(field index, value) per field the object names, as fill does.
    template <class Store> void walk(const QJsonObject &object, Store store) const;

    LQFieldNameIndex m_index;
};
