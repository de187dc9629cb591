/*
 * Implements the lazily read frame body and the conversions between a frame record and its
 * dictionary form. Body bytes come in encoded from text, as a slice of a shared chunk, or
 * borrowed; copying and moving both end in own(), which turns borrowed bytes into owned ones.
 * Readers build on one another: isNull() settles whether the bytes are UTF-8, and json() and
 * jsonObject() each keep their result for the next call. The record's dictionary methods reach the
 * body only as text.
 */
#include "LQSocketMessageModel.h"

#include "LQJsonVariant.h"
#include "LQSocketParse.h"

#include <QJsonDocument>
#include <QJsonObject>

LQSocketFrameBody::LQSocketFrameBody(const QString &text)
{
    // Null and empty differ: a null text leaves the body absent, while "" makes a present body of
    // size 0, for which isNull() is false and isEmpty() true.
    if (text.isNull())
        return;
    m_chunk = text.toUtf8();
    m_size = m_chunk.size();
    m_present = true;
    // toUtf8() yields valid UTF-8, so isNull() need not scan these bytes.
    m_valid = true;
}

LQSocketFrameBody LQSocketFrameBody::fromBytes(QByteArray chunk, qsizetype offset, qsizetype size)
{
    LQSocketFrameBody body;
    // A slice that does not fit gives an absent body: in a chunk of 100 bytes, offset 46 takes a
    // size up to 54, and 55 is refused.
    if (size <= 0 || offset < 0 || offset + size > chunk.size())
        return body;
    body.m_chunk = std::move(chunk);
    body.m_offset = offset;
    body.m_size = size;
    body.m_present = true;
    return body;
}

void LQSocketFrameBody::borrow(const char *data, qsizetype size)
{
    // Assigning a blank body also clears the old offset and caches, which the lines below do not
    // set.
    if (m_present)
        *this = LQSocketFrameBody();
    if (size <= 0)
        return;
    m_chunk = QByteArray::fromRawData(data, size); // no reference count to touch
    m_size = size;
    m_present = true;
    m_borrowed = true;
}

LQSocketFrameBody::LQSocketFrameBody(const LQSocketFrameBody &other)
    : m_chunk(other.m_chunk)
    , m_offset(other.m_offset)
    , m_size(other.m_size)
    , m_present(other.m_present)
    , m_borrowed(other.m_borrowed)
    , m_valid(other.m_valid)
    , m_object(other.m_object)
    , m_json(other.m_json)
{
    // Until this call the copy still points at the other record's memory. The caches came along,
    // so the copy need not parse again.
    own();
}

// The source keeps its size and flags although its bytes have moved on, so it may only be assigned
// to or destroyed afterwards.
LQSocketFrameBody::LQSocketFrameBody(LQSocketFrameBody &&other) noexcept
    : m_chunk(std::move(other.m_chunk))
    , m_offset(other.m_offset)
    , m_size(other.m_size)
    , m_present(other.m_present)
    , m_borrowed(other.m_borrowed)
    , m_valid(std::move(other.m_valid))
    , m_object(std::move(other.m_object))
    , m_json(std::move(other.m_json))
{
    own();
}

LQSocketFrameBody &LQSocketFrameBody::operator=(const LQSocketFrameBody &other)
{
    // The temporary has already taken its own copy of borrowed bytes, so the move that follows
    // copies nothing more.
    if (this != &other)
        *this = LQSocketFrameBody(other);
    return *this;
}

LQSocketFrameBody &LQSocketFrameBody::operator=(LQSocketFrameBody &&other) noexcept
{
    if (this == &other)
        return *this;
    m_chunk = std::move(other.m_chunk);
    m_offset = other.m_offset;
    m_size = other.m_size;
    m_present = other.m_present;
    m_borrowed = other.m_borrowed;
    m_valid = std::move(other.m_valid);
    m_object = std::move(other.m_object);
    m_json = std::move(other.m_json);
    own();
    return *this;
}

void LQSocketFrameBody::own()
{
    if (!m_borrowed)
        return;
    // bytes() reads m_offset, so the copy has to come before the offset is reset.
    m_chunk = bytes().toByteArray();
    m_offset = 0;
    m_borrowed = false;
}

bool LQSocketFrameBody::isNull() const
{
    if (!m_present)
        return true;
    if (!m_valid)
        m_valid = bytes().isValidUtf8();
    return !*m_valid;
}

// Only the UTF-8 check is cached; the text is decoded anew at each call.
QString LQSocketFrameBody::toString() const
{
    return isNull() ? QString() : LQSocketParse::strictUtf8(bytes().data(), m_size);
}

QJsonObject LQSocketFrameBody::parseJsonObject() const
{
    if (isEmpty())
        return {};
    // Read in place: the chunk outlives the parse.
    const QJsonDocument doc
        = QJsonDocument::fromJson(QByteArray::fromRawData(bytes().data(), m_size));
    return doc.object();
}

bool LQSocketFrameBody::isUnreadable() const
{
    if (!m_present || m_size == 0)
        return false;
    // Settles two cases at once: bytes that are not UTF-8 return true, an object with members
    // returns false.
    if (isNull() || !jsonObject().isEmpty())
        return isNull();
    // Empty: "{}" or nothing that reads.
    QJsonParseError error;
    const QJsonDocument doc
        = QJsonDocument::fromJson(QByteArray::fromRawData(bytes().data(), m_size), &error);
    // jsonObject() is empty for both "{}" and "[1,2]"; this second parse tells them apart. The
    // first gives false, the second true, because it parses but is not an object.
    return error.error != QJsonParseError::NoError || !doc.isObject();
}

QJsonObject LQSocketFrameBody::json() const
{
    if (!m_object)
        m_object = parseJsonObject();
    return *m_object;
}

QVariantMap LQSocketFrameBody::jsonObject() const
{
    if (!m_json) {
        // Read straight into variants, unless a reader has parsed it already.
        std::optional<QVariantMap> read;
        // If json() has already run, its object is converted instead of reading the bytes again.
        // When the direct read gives nothing, json() parses them after all.
        if (!m_object && !isEmpty())
            read = LQJsonVariant::objectOf(bytes());
        m_json = read ? std::move(*read) : json().toVariantMap();
    }
    return *m_json;
}

LQSocketMessageModel::LQSocketMessageModel(const QString &magic1, const QString &magic2, qint32 pid,
    qint32 version, qint32 cid, qint32 sid, qint32 len, qint64 uid, qint64 time, qint32 extend1,
    qint32 extend2, const QString &jsondata)
    : magic1(magic1)
    , magic2(magic2)
    , pid(pid)
    , version(version)
    , cid(cid)
    , sid(sid)
    , len(len)
    , uid(uid)
    , time(time)
    , extend1(extend1)
    , extend2(extend2)
    , jsondata(jsondata)
{
}

QVariantMap LQSocketMessageModel::getHeaderDictionary() const
{
    // Literal keys: made for every filed frame, they need no text allocated.
    QVariantMap dict {
        { QStringLiteral("pid"), pid },
        { QStringLiteral("version"), version },
        { QStringLiteral("cid"), cid },
        { QStringLiteral("sid"), sid },
        { QStringLiteral("len"), len },
        { QStringLiteral("uid"), uid },
        { QStringLiteral("time"), time },
        { QStringLiteral("extend1"), extend1 },
        { QStringLiteral("extend2"), extend2 },
    };
    // A null mark is left out of the dictionary, while an empty one is kept.
    if (!magic1.isNull())
        dict.insert(QStringLiteral("magic1"), magic1);
    if (!magic2.isNull())
        dict.insert(QStringLiteral("magic2"), magic2);
    return dict;
}

QVariantMap LQSocketMessageModel::getDictionary() const
{
    QVariantMap dict = getHeaderDictionary();
    // Also true for a body that is not UTF-8, so such a frame's dictionary has no jsondata key.
    if (!jsondata.isNull())
        dict.insert("jsondata", jsondata.toString());
    return dict;
}

std::shared_ptr<LQSocketMessageModel> LQSocketMessageModel::initWithJsonDict(
    const QVariantMap &dict)
{
    // Null values are skipped, so a null "pid" cannot hide a filled "PID". When both are filled,
    // "pid" wins: the map is sorted, capitals come first and the later insert replaces the
    // earlier.
    QVariantMap lower;
    for (auto it = dict.begin(); it != dict.end(); ++it)
        if (!it.value().isNull())
            lower.insert(it.key().toLower(), it.value());
    // A missing key reads as 0 or a null text, so without jsondata the record has no body.
    auto model = std::make_shared<LQSocketMessageModel>();
    model->magic1 = lower.value("magic1").toString();
    model->magic2 = lower.value("magic2").toString();
    model->pid = lower.value("pid").toInt();
    model->version = lower.value("version").toInt();
    model->cid = lower.value("cid").toInt();
    model->sid = lower.value("sid").toInt();
    model->len = lower.value("len").toInt();
    model->uid = lower.value("uid").toLongLong();
    model->time = lower.value("time").toLongLong();
    model->extend1 = lower.value("extend1").toInt();
    model->extend2 = lower.value("extend2").toInt();
    model->jsondata = lower.value("jsondata").toString();
    return model;
}

void LQSocketMessageModel::setJsonDictWithDict(const QVariantMap &dict)
{
    // An empty dictionary removes the body instead of writing "{}". The assignment replaces the
    // whole body, caches included, so getJsonDict() reads the new text.
    jsondata = dict.isEmpty()
        ? QString()
        : QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(dict)).toJson(QJsonDocument::Compact));
}
