/*
 * Converts maps to msgpack bytes and a run of such records back to maps. Packing writes one
 * msgpack map per record, and records can be joined end to end without separators. Unpacking walks
 * that run: objectEnd first checks that the next object fits in the data, and only then does the
 * msgpack library decode it. The first object that is cut off, malformed or not a map ends the
 * reading, and the records before it are kept.
 */
#include "MsgpackRecords.h"

#include <msgpack.h>

namespace platform
{

namespace
{

void packText(msgpack_packer &packer, const QString &text)
{
    // The header has to count UTF-8 bytes, not characters: "é" is one character but two bytes.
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
        // The integer types share one signed 64-bit form, so toVariant gives them back as qint64
        // whatever their type was.
        msgpack_pack_int64(&packer, value.toLongLong());
        break;
    case QMetaType::UnknownType:
        msgpack_pack_nil(&packer);
        break;
    default:
        // Other types are stored as their text; a double, for instance, comes back as a QString.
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
        // Nil and the kinds that packValue does not write, such as floats, arrays and nested maps,
        // become an invalid QVariant; the key still appears in the record.
        return {};
    }
}

// Where the object at `at` ends, or -1 when its header is unknown or it
// declares more elements or bytes than the data holds: every element takes
// at least one byte, so nothing larger than the data is ever allocated.
qint64 objectEnd(const QByteArray &data, qint64 at)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    // Msgpack stores lengths with the high byte first: the bytes 01 00 give 256. The caller makes
    // sure that width bytes are there.
    const auto number = [&](qint64 from, int width) {
        quint64 n = 0;
        for (int i = 0; i < width; ++i)
            n = n << 8 | bytes[from + i];
        return n;
    };
    // Counts objects still to be read, so nesting needs no recursion. For the bytes 81 a1 61 05, a
    // map of "a" to 5: the map header leaves 2 pending, the key skips one byte of text and leaves
    // 1, and the number leaves 0, so the end is 4.
    quint64 pending = 1;
    while (pending > 0) {
        if (at >= size)
            return -1;
        const uchar head = bytes[at++];
        --pending;
        qint64 skip = 0; // payload bytes after the header
        quint64 elements = 0; // contained objects
        int width = 0; // bytes of a length field
        // These values are complete in one byte: small integers, nil, false and true. 0xc1 is
        // unused in msgpack and falls through to the default case, which returns -1.
        if (head <= 0x7f || head >= 0xe0 || (head >= 0xc0 && head <= 0xc3 && head != 0xc1)) {
        } else if (head <= 0x8f) {
            // The low four bits count pairs, and each pair is two objects: 0x82 announces four.
            elements = 2 * quint64(head & 0x0f);
        } else if (head <= 0x9f) {
            elements = head & 0x0f;
        } else if (head <= 0xbf) {
            // Short text with its length in the low five bits: 0xa4 is followed by 4 bytes.
            skip = head & 0x1f;
        } else {
            switch (head) {
            case 0xc4:
            case 0xd9:
                width = 1;
                break; // bin 8, str 8
            case 0xc5:
            case 0xda:
                width = 2;
                break; // bin 16, str 16
            case 0xc6:
            case 0xdb:
                width = 4;
                break; // bin 32, str 32
            case 0xc7:
                width = 1;
                // The type byte is not part of the stored length: a length of 5 makes skip 6.
                ++skip;
                break; // ext 8 (+type)
            case 0xc8:
                width = 2;
                ++skip;
                break; // ext 16
            case 0xc9:
                width = 4;
                ++skip;
                break; // ext 32
            case 0xca:
                skip = 4;
                break; // float 32
            case 0xcb:
                skip = 8;
                break; // float 64
            case 0xcc:
            case 0xd0:
                skip = 1;
                break;
            case 0xcd:
            case 0xd1:
                skip = 2;
                break;
            case 0xce:
            case 0xd2:
                skip = 4;
                break;
            case 0xcf:
            case 0xd3:
                skip = 8;
                break;
            case 0xd4:
                skip = 2;
                break; // fixext 1..16 (+type)
            case 0xd5:
                skip = 3;
                break;
            case 0xd6:
                skip = 5;
                break;
            case 0xd7:
                skip = 9;
                break;
            case 0xd8:
                skip = 17;
                break;
            case 0xdc:
            case 0xde:
                width = 2;
                break; // array 16, map 16
            case 0xdd:
            case 0xdf:
                width = 4;
                break; // array 32, map 32
            default:
                return -1;
            }
            if (width > 0) {
                // The length field itself may be cut off, so this has to come before number reads
                // it.
                if (at + width > size)
                    return -1;
                const quint64 n = number(at, width);
                at += width;
                // Arrays and maps count objects, the rest count bytes; a map's count is doubled
                // for key and value.
                if (head == 0xdc || head == 0xdd)
                    elements = n;
                else if (head == 0xde || head == 0xdf)
                    elements = 2 * n;
                else
                    skip += qint64(n);
            }
        }
        // Compared with the bytes left instead of adding to at first, so a huge declared length
        // cannot run past the end or overflow the position.
        if (skip > size - at || elements > quint64(size - at))
            return -1;
        at += skip;
        pending += elements;
        // Covers the sum over all open containers, where each count alone might fit. With 3
        // objects pending and 2 bytes left, the data must be cut short.
        if (pending > quint64(size - at))
            return -1;
    }
    return at;
}

} // namespace

QByteArray MsgpackRecords::pack(const QVariantMap &record)
{
    msgpack_sbuffer buffer;
    msgpack_sbuffer_init(&buffer);
    msgpack_packer packer;
    msgpack_packer_init(&packer, &buffer, msgpack_sbuffer_write);
    // The header states the number of pairs, so the loop has to write exactly one key and one
    // value for each entry.
    msgpack_pack_map(&packer, size_t(record.size()));
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        packText(packer, it.key());
        packValue(packer, it.value());
    }
    // Copies the bytes out, since the next line frees the buffer.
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
        // Has to come before the library call, which allocates by the counts that the data
        // declares.
        if (objectEnd(bytes, qint64(offset)) < 0)
            break;
        // Moves offset past the decoded object, which is what brings the loop to the next record.
        const msgpack_unpack_return ret
            = msgpack_unpack_next(&unpacked, bytes.constData(), size_t(bytes.size()), &offset);
        if (ret != MSGPACK_UNPACK_SUCCESS && ret != MSGPACK_UNPACK_EXTRA_BYTES)
            break;
        const msgpack_object &root = unpacked.data;
        if (root.type != MSGPACK_OBJECT_MAP)
            break;
        QVariantMap record;
        for (uint32_t i = 0; i < root.via.map.size; ++i) {
            const msgpack_object_kv &kv = root.via.map.ptr[i];
            // An entry whose key is not text is left out while the rest of the record is kept; if
            // a key occurs twice, the later value wins.
            if (kv.key.type == MSGPACK_OBJECT_STR)
                record.insert(text(kv.key.via.str), toVariant(kv.val));
        }
        records.append(record);
    }
    msgpack_unpacked_destroy(&unpacked);
    return records;
}

} // namespace platform
