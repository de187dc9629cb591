#include "MsgpackRecords.h"

#include <msgpack.h>

namespace platform {

namespace {

void packText(msgpack_packer &packer, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    msgpack_pack_str(&packer, size_t(utf8.size()));
    msgpack_pack_str_body(&packer, utf8.constData(), size_t(utf8.size()));
}

void packValue(msgpack_packer &packer, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        value.toBool() ? msgpack_pack_true(&packer) : msgpack_pack_false(&packer);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        msgpack_pack_int64(&packer, value.toLongLong());
        break;
    case QMetaType::UnknownType:
        msgpack_pack_nil(&packer);
        break;
    default:
        packText(packer, value.toString());
    }
}

QString text(const msgpack_object_str &str)
{
    return QString::fromUtf8(str.ptr, qsizetype(str.size));
}

QVariant toVariant(const msgpack_object &object)
{
    switch (object.type) {
    case MSGPACK_OBJECT_BOOLEAN:
        return object.via.boolean;
    case MSGPACK_OBJECT_POSITIVE_INTEGER:
        return qint64(object.via.u64);
    case MSGPACK_OBJECT_NEGATIVE_INTEGER:
        return qint64(object.via.i64);
    case MSGPACK_OBJECT_STR:
        return text(object.via.str);
    default:
        return {};
    }
}

} // namespace

QByteArray MsgpackRecords::pack(const QVariantMap &record)
{
    msgpack_sbuffer buffer;
    msgpack_sbuffer_init(&buffer);
    msgpack_packer packer;
    msgpack_packer_init(&packer, &buffer, msgpack_sbuffer_write);
    msgpack_pack_map(&packer, size_t(record.size()));
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        packText(packer, it.key());
        packValue(packer, it.value());
    }
    QByteArray bytes(buffer.data, qsizetype(buffer.size));
    msgpack_sbuffer_destroy(&buffer);
    return bytes;
}

QList<QVariantMap> MsgpackRecords::unpackAll(const QByteArray &bytes)
{
    QList<QVariantMap> records;
    msgpack_unpacked unpacked;
    msgpack_unpacked_init(&unpacked);
    size_t offset = 0;
    while (offset < size_t(bytes.size())) {
        const msgpack_unpack_return ret =
            msgpack_unpack_next(&unpacked, bytes.constData(), size_t(bytes.size()), &offset);
        if (ret != MSGPACK_UNPACK_SUCCESS && ret != MSGPACK_UNPACK_EXTRA_BYTES)
            break;
        const msgpack_object &root = unpacked.data;
        if (root.type != MSGPACK_OBJECT_MAP)
            break;
        QVariantMap record;
        for (uint32_t i = 0; i < root.via.map.size; ++i) {
            const msgpack_object_kv &kv = root.via.map.ptr[i];
            if (kv.key.type == MSGPACK_OBJECT_STR)
                record.insert(text(kv.key.via.str), toVariant(kv.val));
        }
        records.append(record);
    }
    msgpack_unpacked_destroy(&unpacked);
    return records;
}

} // namespace platform
