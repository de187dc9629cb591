/*
 * Holds a frame in one of two states, dictionaries or JSON, with jsonBody telling which; the
 * readers of body members consult it, so callers need not care. JSON text is parsed on first use
 * and the result kept, and fillDictionaries moves a frame to the dictionary state for good. The
 * record filler at the end copies JSON members into models or text rows by field name, choosing
 * one member per field before it converts anything.
 */
#include "LQPushFrame.h"

#include "Check.h"
#include "Conversions.h"
#include "LQBaseModel.h"
#include "LQSqlIdentifier.h"

#include <QJsonDocument>
#include <QVarLengthArray>

LQPushFrame LQPushFrame::fromDictionary(const QVariantMap &header, const QVariantMap &body)
{
    LQPushFrame frame;
    frame.header = header;
    frame.body = body;
    frame.cid = header.value(QStringLiteral("cid")).toInt();
    frame.uid = header.value(QStringLiteral("uid")).toLongLong();
    frame.time = header.value(QStringLiteral("time")).toLongLong();
    frame.extend1 = header.value(QStringLiteral("extend1")).toInt();
    return frame;
}

LQPushFrame LQPushFrame::fromJson(qint32 cid, qint64 uid, qint64 time, qint32 extend1,
    QJsonObject body, std::function<QVariantMap()> makeHeader)
{
    LQPushFrame frame;
    frame.cid = cid;
    frame.uid = uid;
    frame.time = time;
    frame.extend1 = extend1;
    frame.jsonBody = true;
    frame.m_json = std::move(body);
    // Kept, not called: header and body stay empty until fillDictionaries runs.
    frame.makeHeader = std::move(makeHeader);
    return frame;
}

LQPushFrame LQPushFrame::fromJsonText(qint32 cid, qint64 uid, qint64 time, qint32 extend1,
    QByteArray text, std::function<QVariantMap()> makeHeader)
{
    LQPushFrame frame = fromJson(cid, uid, time, extend1, {}, std::move(makeHeader));
    // fromJson has just stored an empty object, which json() would take for the parsed body;
    // clearing it makes json() read the text.
    frame.m_json.reset();
    frame.jsonText = std::move(text);
    return frame;
}

const QJsonObject &LQPushFrame::json() const
{
    // Text that is broken or holds no object gives an empty object, which is kept too, so it is
    // not parsed again. The returned reference ends with fillDictionaries, which drops the object.
    if (!m_json)
        m_json = QJsonDocument::fromJson(jsonText).object();
    return *m_json;
}

void LQPushFrame::fillDictionaries()
{
    if (!jsonBody)
        return;
    header = makeHeader ? makeHeader() : QVariantMap {};
    // Overwrites the header's own cid, since the member may have been changed after the frame was
    // made.
    header.insert(QStringLiteral("cid"), cid);
    body = json().toVariantMap();
    // Only now may the state change: json() above still needs the text or the object that the next
    // lines release.
    jsonBody = false;
    m_json.reset();
    jsonText.clear();
    makeHeader = nullptr;
}

bool LQPushFrame::isOwn(const QString &myUid) const
{
    return !myUid.isEmpty() && senderUid() == myUid;
}

QString LQPushFrame::peerUid(const QString &myUid) const
{
    // "touid" is looked up for own frames only, which spares the body of a received frame from
    // being parsed.
    return peerUid(myUid, isOwn(myUid) ? bodyText(QStringLiteral("touid")) : QString());
}

QString LQPushFrame::peerUid(const QString &myUid, const QString &touid) const
{
    // With myUid "7", a frame from uid 9 is judged by "9" and one from uid 7 by its touid. A
    // sender of 0 or below names nobody.
    const QString peer
        = LQSqlIdentifier::canonicalUid(isOwn(myUid) ? touid : (uid > 0 ? senderUid() : QString()));
    // A frame addressed to oneself has no peer.
    return peer == myUid ? QString() : peer;
}

QVariant LQPushFrame::bodyValue(const QString &key) const
{
    return jsonBody ? json().value(key).toVariant() : body.value(key);
}

QString LQPushFrame::bodyText(const QString &key) const
{
    return textOf(bodyValue(key));
}

QString LQPushFrame::textOf(const QVariant &value)
{
    if (Check::isNullWithObject(value) || value.typeId() == QMetaType::QVariantMap
        || value.typeId() == QMetaType::QVariantList)
        return {};
    const QString text = Conversions::stringWithObject(value);
    return text.isNull() ? QString() : text;
}

QVariantMap LQPushFrame::userinfo() const
{
    return bodyValue(QStringLiteral("userinfo")).toMap();
}

bool LQPushFrame::hasUserinfo() const
{
    // Tests the JSON object directly, without converting its members to variants.
    return jsonBody ? !json().value(QStringLiteral("userinfo")).toObject().isEmpty()
                    : !userinfo().isEmpty();
}

LQJsonRecordFill::LQJsonRecordFill(const QStringList &fieldNames)
    : m_index(fieldNames)
{
}

template <class Store> void LQJsonRecordFill::walk(const QJsonObject &object, Store store) const
{
    // As the dictionary would be walked: per field, the greatest key that names
    // it wins (a repeated key: its last value), even when its value is null.
    // The member's place is kept, not a copy of its value.
    struct Choice {
        QString key;
        qsizetype at = -1;
    };
    QVarLengthArray<Choice, 64> chosen(m_index.size());
    qsizetype at = 0;
    for (auto it = object.begin(); it != object.end(); ++it, ++at) {
        QString key = it.key();
        const qsizetype index = m_index.indexOf(key);
        // For a field "uid", the keys "UID" and "uid" both match; "uid" is the greater, as 'U'
        // sorts before 'u', and wins whatever the order. An equal key replaces the earlier one.
        if (index >= 0 && (chosen[index].at < 0 || !(key < chosen[index].key)))
            chosen[index] = { std::move(key), at };
    }
    // Values are fetched by position, so the object must not change between the two loops. Fields
    // are stored in index order, not key order.
    const auto first = object.begin();
    for (qsizetype i = 0; i < m_index.size(); ++i) {
        if (chosen[i].at >= 0)
            store(i, QJsonValue((first + chosen[i].at).value()));
    }
}

void LQJsonRecordFill::fill(LQBaseModel &record, const QJsonObject &object) const
{
    walk(object, [&](qsizetype i, const QJsonValue &member) {
        const QVariant value = member.toVariant();
        // A null member leaves the field as it was, though it has already beaten any lesser key
        // for that field.
        if (!Check::isNullWithObject(value))
            record.setValue(value, m_index.names().at(i));
    });
}

// The row must already have an entry for every field name, since entries are assigned by index and
// not appended.
void LQJsonRecordFill::fill(QStringList &row, const QJsonObject &object) const
{
    walk(object, [&](qsizetype i, const QJsonValue &member) {
        if (member.isString()) {
            // What a text field keeps of a text, without the detour through QVariant.
            row[i] = member.toString();
            // Keeps an empty text distinct from a null string, which is what an entry never filled
            // would hold.
            if (row[i].isNull())
                row[i] = QStringLiteral("");
            return;
        }
        const QVariant value = member.toVariant();
        if (Check::isNullWithObject(value))
            return;
        // Numbers become text through the same conversion bodyText uses; other values are left to
        // the field's own assignment.
        LQFieldValue<QString>::assign(row[i],
            Check::isNumber(value) ? QVariant(Conversions::stringWithObject(value)) : value);
    });
}
