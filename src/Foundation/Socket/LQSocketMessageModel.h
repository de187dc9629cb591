#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// A frame body: the UTF-8 bytes as they came, turned into text or JSON only
// when a reader asks, once. The bytes are a slice of the read they came in
// (shared, not copied), or borrowed from the record that holds the body (a
// short body is copied once into the record's own block): a borrowed body
// copied or moved out of its record takes a copy of its bytes along.
// Its caches are filled on first use: a body is read on one thread at a time.
class LQSocketFrameBody
{
public:
    LQSocketFrameBody() = default;
    // A body of a record built here; a null text is no body.
    LQSocketFrameBody(const QString &text); // NOLINT(google-explicit-constructor)
    LQSocketFrameBody &operator=(const QString &text) { return *this = LQSocketFrameBody(text); }
    LQSocketFrameBody(const LQSocketFrameBody &other);
    LQSocketFrameBody(LQSocketFrameBody &&other) noexcept;
    LQSocketFrameBody &operator=(const LQSocketFrameBody &other);
    LQSocketFrameBody &operator=(LQSocketFrameBody &&other) noexcept;
    ~LQSocketFrameBody() = default;
    // size bytes at offset of chunk, sharing the chunk; no body when size is 0.
    static LQSocketFrameBody fromBytes(QByteArray chunk, qsizetype offset, qsizetype size);
    // Becomes a body of size bytes that live as long as the record that holds
    // this body (set in place: a borrowed body moved takes a copy along).
    void borrow(const char *data, qsizetype size);

    QByteArrayView bytes() const { return QByteArrayView(m_chunk.constData() + m_offset, m_size); }
    QByteArray toUtf8() const { return bytes().toByteArray(); }
    qsizetype size() const { return m_size; }
    // No body, or one that is not UTF-8.
    bool isNull() const;
    bool isEmpty() const { return isNull() || m_size == 0; }
    // The text; null when isNull().
    QString toString() const;
    operator QString() const { return toString(); } // NOLINT(google-explicit-constructor)
    // The body as a JSON object; empty when absent, not UTF-8 or not an object.
    QVariantMap jsonObject() const;
    // Bytes from which no JSON object can be read (not UTF-8, not JSON, too
    // deep, numbers out of range): unlike an empty body, it held something.
    bool isUnreadable() const;
    // The same as parsed JSON, parsed once and shared by every reader.
    QJsonObject json() const;
    // The same object parsed afresh, uncached.
    QJsonObject parseJsonObject() const;

private:
    // Owns a copy of borrowed bytes.
    void own();

    QByteArray m_chunk;
    qsizetype m_offset = 0;
    qsizetype m_size = 0;
    bool m_present = false;
    bool m_borrowed = false;
    mutable std::optional<bool> m_valid;
    mutable std::optional<QJsonObject> m_object;
    mutable std::optional<QVariantMap> m_json;
};

// One frame of the message and room sockets: the 46-byte big-endian header and
// a UTF-8 JSON body. Built by the command builders or cut from a stream, then
// shared read-only.
class LQSocketMessageModel
{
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
    LQSocketFrameBody jsondata;
    // Cut by the room socket. Its frames are posted under numbers as the
    // message socket's are, and must never act as the message socket's pushes.
    bool fromRoomSocket = false;

    // Provided, not defaulted: make_shared then builds the record without
    // first zeroing all of it (the frame cutter makes one per frame).
    LQSocketMessageModel() { } // NOLINT(modernize-use-equals-default)
    LQSocketMessageModel(const QString &magic1, const QString &magic2, qint32 pid, qint32 version,
        qint32 cid, qint32 sid, qint32 len, qint64 uid, qint64 time, qint32 extend1, qint32 extend2,
        const QString &jsondata);

    // The frame dictionary: the twelve field names, jsondata left out when absent.
    QVariantMap getDictionary() const;
    // The same without jsondata: what the filing needs, with the body left as bytes.
    QVariantMap getHeaderDictionary() const;
    // Keys matched without regard to case; numbers may come as text.
    static std::shared_ptr<LQSocketMessageModel> initWithJsonDict(const QVariantMap &dict);

    // The body as a JSON object, parsed once; empty when absent, empty or not an object.
    QVariantMap getJsonDict() const { return jsondata.jsonObject(); }
    // Replaces the body text; len stays as it was.
    void setJsonDictWithDict(const QVariantMap &dict);

    // Who sent the frame: the header's uid, which the server vouches for. A
    // uid inside the body is the sender's own claim and never counts.
    QString senderUid() const { return QString::number(uid); }
};

using LQSocketMessagePtr = std::shared_ptr<const LQSocketMessageModel>;

// Frame notifications carry the record as their object.
Q_DECLARE_METATYPE(LQSocketMessagePtr)
