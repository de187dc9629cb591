#include "LQJsonVariant.h"

#include "LQJsonScalar.h"

namespace
{

using simdjson::dom::element;
using simdjson::dom::element_type;

// Deeper bodies are rare and are left to Qt, which bounds their nesting its own way.
constexpr int kDeepest = 64;

// Far above a frame's body; a larger one is left to Qt, so that the buffers
// the parser keeps from body to body stay small.
constexpr size_t kLargestReadBody = 64 * 1024;

simdjson::dom::parser &parser()
{
    thread_local simdjson::dom::parser shared(kLargestReadBody);
    return shared;
}

// "\uD8.." to "\uDF..": Qt keeps a lone surrogate that simdjson refuses or
// replaces; such a body is left to Qt whole.
bool hasSurrogateEscape(QByteArrayView json)
{
    for (qsizetype at = json.indexOf("\\u"); at >= 0 && at + 3 < json.size();
         at = json.indexOf("\\u", at + 2)) {
        const char high = json[at + 2];
        const char next = char(json[at + 3] | 0x20); // lower case
        if ((high == 'd' || high == 'D') && (next == '8' || next == '9' || next >= 'a'))
            return true;
    }
    return false;
}

// As QJsonValue::toVariant() gives the value; false where it might not.
bool variantOf(const element &value, QVariant &out, int depth)
{
    switch (value.type()) {
    case element_type::OBJECT: {
        if (depth >= kDeepest)
            return false;
        // Kept: a range over the result's value would outlive the result.
        const simdjson::dom::object fields = value.get_object().value_unsafe();
        QVariantMap map;
        for (const auto field : fields) {
            QVariant member;
            if (!variantOf(field.value, member, depth + 1))
                return false;
            map.insert(QString::fromUtf8(field.key), std::move(member)); // the last of a key wins
        }
        out = std::move(map);
        return true;
    }
    case element_type::ARRAY: {
        if (depth >= kDeepest)
            return false;
        const simdjson::dom::array items = value.get_array().value_unsafe();
        QVariantList list;
        for (const element item : items) {
            QVariant member;
            if (!variantOf(item, member, depth + 1))
                return false;
            list.append(std::move(member));
        }
        out = std::move(list);
        return true;
    }
    default:
        return LQJsonScalar::variantOf(value, out);
    }
}

} // namespace

std::optional<QVariantMap> LQJsonVariant::objectOf(QByteArrayView json)
{
    if (hasSurrogateEscape(json))
        return std::nullopt;
    element document;
    if (parser().parse(json.data(), size_t(json.size())).get(document))
        return std::nullopt;
    if (!document.is_object())
        return QVariantMap(); // what Qt's document gives for another value
    QVariant object;
    if (!variantOf(document, object, 0))
        return std::nullopt;
    return object.toMap();
}
