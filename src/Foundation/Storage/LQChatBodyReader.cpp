#include "LQChatBodyReader.h"

#include "Conversions.h"
#include "LQPushFrame.h"

#include <QVarLengthArray>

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

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
}

// A member as the parsed object's value would be as a variant; false for a
// container (left to the parsed object).
bool variantOf(const element &member, QVariant &value)
{
    switch (member.type()) {
    case element_type::STRING:
        value = QString::fromUtf8(member.get_string().value_unsafe());
        return true;
    case element_type::INT64:
        value = qlonglong(member.get_int64().value_unsafe());
        return true;
    case element_type::UINT64: // past a qint64: a double, as the parsed object holds it
    case element_type::DOUBLE:
        value = member.get_double().value_unsafe();
        return true;
    case element_type::BOOL:
        value = member.get_bool().value_unsafe();
        return true;
    case element_type::NULL_VALUE:
        value = QVariant();
        return true;
    default:
        return false;
    }
}

} // namespace

LQChatBodyReader::LQChatBodyReader(const QStringList &columns)
    : m_columns(columns.size())
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        m_byLowerName.insert(columns.at(i).toLower().toUtf8(), i);
}

qsizetype LQChatBodyReader::columnOf(std::string_view key) const
{
    // As a field name is matched: exactly, then without regard to case (no
    // two columns differ only in case, so the lower-case name finds either).
    // Keys are ASCII here; a long one names no column.
    constexpr size_t kLongestName = 32;
    if (key.size() > kLongestName)
        return -1;
    char lower[kLongestName];
    for (size_t i = 0; i < key.size(); ++i)
        lower[i] = (key[i] >= 'A' && key[i] <= 'Z') ? char(key[i] - 'A' + 'a') : key[i];
    return m_byLowerName.value(QByteArray::fromRawData(lower, qsizetype(key.size())), -1);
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
        else if (!variantOf(member->value(), value))
            return false;
        else
            *text = LQPushFrame::textOf(value);
    }
    body.hasUserinfo
        = userinfo && userinfo->is_object() && userinfo->get_object().value_unsafe().size() > 0;

    // Per column the member that names it: the greatest key (the last of a
    // repeated one), even when it holds null, which then sets nothing.
    const auto fill = [&](const object &from) {
        struct Choice {
            std::string_view key;
            element value;
            bool made = false;
        };
        QVarLengthArray<Choice, 48> chosen(m_columns);
        for (const auto field : from) {
            if (!isAscii(field.key))
                return false;
            const qsizetype column = columnOf(field.key);
            if (column >= 0 && (!chosen[column].made || !(field.key < chosen[column].key)))
                chosen[column] = { field.key, field.value, true };
        }
        for (qsizetype column = 0; column < m_columns; ++column) {
            const element &member = chosen[column].value;
            if (!chosen[column].made || member.is_null())
                continue;
            if (member.is_string()) {
                row[column] = bytesOf(member.get_string().value_unsafe());
                continue;
            }
            QVariant value;
            if (!variantOf(member, value))
                return false;
            const QByteArray text = Conversions::stringWithObject(value).toUtf8();
            row[column] = text.isNull() ? QByteArray("") : text;
        }
        return true;
    };
    if (room && room->is_object() && !fill(room->get_object().value_unsafe()))
        return false;
    row[timeColumn] = time;
    return fill(members)
        && (!userinfo || !userinfo->is_object() || fill(userinfo->get_object().value_unsafe()));
}
