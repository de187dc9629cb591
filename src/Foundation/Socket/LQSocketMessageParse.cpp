#include "LQSocketMessageParse.h"

#include "LQRecyclingAllocator.h"
#include "LQSocketParse.h"
#include "Log.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace
{

enum class FieldKind { Text, Int32, Int64 };
struct Field {
    const char *key;
    FieldKind kind;
};
constexpr Field kFieldsInHeaderOrder[] = {
    { "magic1", FieldKind::Text },
    { "magic2", FieldKind::Text },
    { "pid", FieldKind::Int32 },
    { "version", FieldKind::Int32 },
    { "cid", FieldKind::Int32 },
    { "sid", FieldKind::Int32 },
    { "len", FieldKind::Int32 },
    { "uid", FieldKind::Int64 },
    { "time", FieldKind::Int64 },
    { "extend1", FieldKind::Int32 },
    { "extend2", FieldKind::Int32 },
    { "jsondata", FieldKind::Text },
};

// Offsets of the header fields.
constexpr qint64 kPid = 2, kVersion = 6, kCid = 10, kSid = 14,
                 kLen = LQSocketMessageParse::kLenOffset, kUid = 22, kTime = 30, kExtend1 = 38,
                 kExtend2 = 42;

// A one-byte mark as text: an ASCII byte is its own character, any other byte
// alone is not UTF-8 and gives a null text. The texts point into static
// storage, so copying and dropping one per frame touches no reference count.
const std::array<QString, 128> kMarks = [] {
    static const std::array<char16_t, 256> characters = [] {
        std::array<char16_t, 256> terminated {}; // each character followed by its '\0'
        for (int c = 0; c < 128; ++c)
            terminated[size_t(2 * c)] = char16_t(c);
        return terminated;
    }();
    std::array<QString, 128> marks;
    for (int c = 0; c < 128; ++c)
        marks[size_t(c)]
            = QString::fromRawData(reinterpret_cast<const QChar *>(&characters[size_t(2 * c)]), 1);
    return marks;
}();

[[gnu::always_inline]] inline QString markText(char byte)
{
    const auto value = uchar(byte);
    return value < 128 ? kMarks[value] : QString();
}

// A cut frame's record with room for a short body in the same block: the
// body is copied once, next to its record, instead of holding a reference to
// the read it came in (two atomic count changes per frame, more than the copy
// of a chat line costs). Longer bodies share the read.
struct LQCutFrame {
    static constexpr qsizetype kInlineBody = 512;
    LQSocketMessageModel model;
    char body[kInlineBody];
    LQCutFrame() { } // NOLINT(modernize-use-equals-default): leaves body unset
};

// The record of the frame at in (length bytes, header included); its body
// shares chunk when chunk is given and the body is long, else it is copied.
std::shared_ptr<LQSocketMessageModel> cutFrame(
    const char *in, qint64 length, const QByteArray *chunk)
{
    const qint64 bodyLength = length - LQSocketMessageParse::kHeaderLength;
    std::shared_ptr<LQSocketMessageModel> model;
    if (bodyLength <= LQCutFrame::kInlineBody) {
        auto block = std::allocate_shared<LQCutFrame>(LQRecyclingAllocator<LQCutFrame>());
        LQSocketMessageModel *record = &block->model;
        if (bodyLength > 0) {
            // The library's copy: a memcpy of bounded size is expanded in place
            // into a string move, several times slower on bodies this size.
            std::memmove(block->body, in + LQSocketMessageParse::kHeaderLength, size_t(bodyLength));
            record->jsondata.borrow(block->body, bodyLength);
        }
        model = std::shared_ptr<LQSocketMessageModel>(std::move(block), record);
    } else {
        model = std::allocate_shared<LQSocketMessageModel>(
            LQRecyclingAllocator<LQSocketMessageModel>());
        const char *body = in + LQSocketMessageParse::kHeaderLength;
        model->jsondata = chunk
            ? LQSocketFrameBody::fromBytes(*chunk, body - chunk->constData(), bodyLength)
            : LQSocketFrameBody::fromBytes(QByteArray(body, bodyLength), 0, bodyLength);
    }
    model->magic1 = markText(in[0]);
    model->magic2 = markText(in[1]);
    model->pid = LQSocketParse::readInt32(in + kPid);
    model->version = LQSocketParse::readInt32(in + kVersion);
    model->cid = LQSocketParse::readInt32(in + kCid);
    model->sid = LQSocketParse::readInt32(in + kSid);
    model->len = LQSocketParse::readInt32(in + kLen);
    model->uid = LQSocketParse::readInt64(in + kUid);
    model->time = LQSocketParse::readInt64(in + kTime);
    model->extend1 = LQSocketParse::readInt32(in + kExtend1);
    model->extend2 = LQSocketParse::readInt32(in + kExtend2);
    return model;
}

} // namespace

QByteArray LQSocketMessageParse::encoderDataWithDictionary(const QVariantMap &dict)
{
    if (dict.isEmpty()) {
        LQLog(QStringLiteral("--->将字典数据编码为Socket数据失败，字典对象为空"));
        return {};
    }
    QByteArray bytes;
    for (const Field &field : kFieldsInHeaderOrder) {
        const QVariant value = dict.value(field.key);
        if (!value.isValid() || value.isNull())
            continue;
        QByteArray piece;
        switch (field.kind) {
        case FieldKind::Text:
            piece = value.toString().toUtf8();
            break;
        case FieldKind::Int32:
            piece = LQSocketParse::encoderDataWithInt(value.toInt());
            break;
        case FieldKind::Int64:
            piece = LQSocketParse::encoderDataWithLong(value.toLongLong());
            break;
        }
        if (piece.isEmpty()) {
            LQLog(QStringLiteral("--->将字典数据编码为Socket数据警告，【%1】编码结果为空")
                      .arg(field.key));
            continue;
        }
        bytes += piece;
    }
    return bytes;
}

QByteArray LQSocketMessageParse::encoderDataWithModel(const LQSocketMessageModel &model)
{
    const QByteArrayView body = model.jsondata.bytes();
    QByteArray bytes(kHeaderLength, Qt::Uninitialized);
    char *out = bytes.data();
    out[0] = model.magic1.isEmpty() ? 0 : model.magic1.toUtf8().at(0);
    out[1] = model.magic2.isEmpty() ? 0 : model.magic2.toUtf8().at(0);
    qToBigEndian<qint32>(model.pid, out + kPid);
    qToBigEndian<qint32>(model.version, out + kVersion);
    qToBigEndian<qint32>(model.cid, out + kCid);
    qToBigEndian<qint32>(model.sid, out + kSid);
    qToBigEndian<qint32>(model.len, out + kLen);
    qToBigEndian<qint64>(model.uid, out + kUid);
    qToBigEndian<qint64>(model.time, out + kTime);
    qToBigEndian<qint32>(model.extend1, out + kExtend1);
    qToBigEndian<qint32>(model.extend2, out + kExtend2);
    bytes.append(body);
    return bytes;
}

std::shared_ptr<LQSocketMessageModel> LQSocketMessageParse::decoderModelWithSocketData(
    QByteArrayView frame)
{
    if (frame.size() < kHeaderLength)
        return nullptr;
    return cutFrame(frame.data(), frame.size(), nullptr);
}

std::shared_ptr<LQSocketMessageModel> LQSocketMessageParse::decoderModelWithSocketData(
    const QByteArray &chunk, qint64 offset, qint64 length)
{
    if (offset < 0 || length < kHeaderLength || offset + length > chunk.size())
        return nullptr;
    return cutFrame(chunk.constData() + offset, length, &chunk);
}

QVariantMap LQSocketMessageParse::decoderDictionaryWithSocketData(
    const QByteArray &data, qint64 msgLen)
{
    if (data.isEmpty() || msgLen <= 0 || data.size() < msgLen || msgLen < kHeaderLength) {
        LQLog(QStringLiteral("--->Socket消息解析错误, data数据为空或字节流不足"));
        return {};
    }
    return decoderModelWithSocketData(QByteArrayView(data.constData(), msgLen))->getDictionary();
}

QVariantMap LQSocketMessageParse::decoderDictionaryWithSocketData(const QByteArray &buffer)
{
    const qint64 length = getFirstMessageLengthWithSocketData(buffer);
    if (length <= 0) {
        LQLog(QStringLiteral("--->Socket消息解析错误, data数据为空或字节流不足"));
        return {};
    }
    return decoderDictionaryWithSocketData(buffer, length);
}

QVariantList LQSocketMessageParse::decoderDictArrayWithSocketData(const QByteArray &buffer)
{
    if (buffer.isEmpty()) {
        LQLog(QStringLiteral("--->Socket消息解析错误, data数据为空"));
        return {};
    }
    QVariantList dicts;
    for (QByteArrayView rest(buffer);;) {
        const qint64 length = getFirstMessageLengthWithSocketData(rest);
        if (length == kInvalidFrame) {
            LQLog(QStringLiteral("--->Socket消息解析错误, 帧长度不合规，其后的数据已丢弃"));
            break;
        }
        if (length == 0) {
            LQLog(QStringLiteral("--->Socket消息解析错误, data数据为空或字节流不足"));
            break;
        }
        const QVariantMap dict = decoderModelWithSocketData(rest.first(length))->getDictionary();
        if (dict.isEmpty())
            LQLog(QStringLiteral("--->解析多条Socket数据为字典数组错误，解析后的字典为空"));
        else
            dicts << dict;
        rest = rest.sliced(length);
    }
    return dicts;
}

QList<QByteArray> LQSocketMessageParse::encoderDataArrayWithDictArray(const QVariantList &dicts)
{
    if (dicts.isEmpty()) {
        LQLog(QStringLiteral("--->将字典数组编码为Socket数据数组失败，数组对象为空"));
        return {};
    }
    QList<QByteArray> frames;
    for (const QVariant &dict : dicts) {
        QByteArray frame = encoderDataWithDictionary(dict.toMap());
        if (frame.isEmpty())
            LQLog(QStringLiteral("--->将字典数组编码为Socket数据数组失败，编码的Data对象为空"));
        else
            frames << std::move(frame);
    }
    return frames;
}
