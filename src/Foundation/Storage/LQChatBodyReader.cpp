#include "LQChatBodyReader.h"

#include "Conversions.h"
#include "LQJsonScalar.h"
#include "LQPushFrame.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

#include <simdjson.h>

namespace
{

using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// Far above a chat message; a larger body is left to the parsed object, so
// the buffers the parser keeps from body to body stay small.
constexpr size_t kLargestReadBody = 64 * 1024;

simdjson::dom::parser &parser()
{
    thread_local simdjson::dom::parser shared(kLargestReadBody);
    return shared;
}

// Not copied: the parser's own text, which lasts until its next body.
QByteArray bytesOf(std::string_view text)
{
    return text.empty() ? QByteArray("")
                        : QByteArray::fromRawData(text.data(), qsizetype(text.size()));
}

// FNV-1a: a handful of short keys per body, no table of keys to build per body.
size_t lowerKeyHash(std::string_view lower)
{
    quint32 hash = 2166136261u;
    for (const char c : lower)
        hash = (hash ^ uchar(c)) * 16777619u;
    return hash;
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
}

} // namespace

LQChatBodyReader::LQChatBodyReader(const QStringList &columns)
    : m_columns(columns.size())
{
    size_t tableSize = 16;
    while (tableSize < size_t(columns.size()) * 4)
        tableSize *= 2;
    m_slots.resize(tableSize);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QByteArray name = columns.at(i).toLower().toUtf8();
        if (size_t(name.size()) > kLongestName)
            continue; // no key names it
        size_t at = lowerKeyHash(std::string_view(name.constData(), size_t(name.size())));
        while (m_slots[at & (tableSize - 1)].column >= 0)
            ++at;
        Slot &slot = m_slots[at & (tableSize - 1)];
        slot.column = i;
        slot.size = size_t(name.size());
        std::copy(name.begin(), name.end(), slot.name);
    }
}

qsizetype LQChatBodyReader::columnOf(std::string_view key) const
{
    // As a field name is matched: exactly, then without regard to case (no
    // two columns differ only in case, so the lower-case name finds either).
    // Keys are ASCII here; a long one names no column.
    if (key.size() > kLongestName)
        return -1;
    char lower[kLongestName];
    for (size_t i = 0; i < key.size(); ++i)
        lower[i] = (key[i] >= 'A' && key[i] <= 'Z') ? char(key[i] - 'A' + 'a') : key[i];
    const std::string_view name(lower, key.size());
    const size_t mask = m_slots.size() - 1;
    for (size_t at = lowerKeyHash(name);; ++at) {
        const Slot &slot = m_slots[at & mask];
        if (slot.column < 0)
            return -1;
        if (std::string_view(slot.name, slot.size) == name)
            return slot.column;
    }
}

bool LQChatBodyReader::read(QByteArrayView json, const QByteArray &time, qsizetype timeColumn,
    Body &body, QByteArrayList &row) const
{
    element document;
    object members;
    if (parser().parse(json.data(), size_t(json.size())).get(document)
        || document.get_object().get(members))
        return false;
    // The members the filing asks for, by their exact keys (the last of a repeated key).
    std::optional<element> room, userinfo, status, touid;
    for (const auto field : members) {
        if (!isAscii(field.key))
            return false;
        if (field.key == "room")
            room = field.value;
        else if (field.key == "userinfo")
            userinfo = field.value;
        else if (field.key == "status")
            status = field.value;
        else if (field.key == "touid")
            touid = field.value;
    }
    for (const auto &[member, text] :
        { std::pair { &status, &body.status }, { &touid, &body.touid } }) {
        QVariant value;
        if (!*member || member->value().is_object() || member->value().is_array())
            *text = QString();
        else if (!LQJsonScalar::variantOf(member->value(), value))
            return false;
        else
            *text = LQPushFrame::textOf(value);
    }
    body.hasUserinfo
        = userinfo && userinfo->is_object() && userinfo->get_object().value_unsafe().size() > 0;

    // Per column the member that names it: the greatest key (the last of a
    // repeated one), even when it holds null, which then sets nothing. A body
    // names a few columns: they are kept as found, not one place per column.
    const auto fill = [&](const object &from) {
        struct Choice {
            qsizetype column;
            std::string_view key;
            element value;
        };
        QVarLengthArray<Choice, 16> chosen;
        for (const auto field : from) {
            if (!isAscii(field.key))
                return false;
            const qsizetype column = columnOf(field.key);
            if (column < 0)
                continue;
            const auto same = std::find_if(chosen.begin(), chosen.end(),
                [column](const Choice &choice) { return choice.column == column; });
            if (same == chosen.end())
                chosen.append({ column, field.key, field.value });
            else if (!(field.key < same->key))
                *same = { column, field.key, field.value };
        }
        for (const Choice &choice : chosen) {
            const element &member = choice.value;
            switch (member.type()) {
            case element_type::NULL_VALUE:
                continue;
            case element_type::STRING:
                row[choice.column] = bytesOf(member.get_string().value_unsafe());
                continue;
            case element_type::INT64: {
                // As the number's text: its digits.
                char digits[24];
                const char *end = std::to_chars(
                    std::begin(digits), std::end(digits), member.get_int64().value_unsafe())
                                      .ptr;
                row[choice.column] = QByteArray(digits, end - digits);
                continue;
            }
            default:
                break;
            }
            QVariant value;
            if (!LQJsonScalar::variantOf(member, value))
                return false;
            const QByteArray text = Conversions::stringWithObject(value).toUtf8();
            row[choice.column] = text.isNull() ? QByteArray("") : text;
        }
        return true;
    };
    if (room && room->is_object() && !fill(room->get_object().value_unsafe()))
        return false;
    row[timeColumn] = time;
    return fill(members)
        && (!userinfo || !userinfo->is_object() || fill(userinfo->get_object().value_unsafe()));
}
