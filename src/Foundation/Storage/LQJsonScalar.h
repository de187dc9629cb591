#pragma once

#include <QVariant>

#include <simdjson.h>

// A value simdjson read, as Qt's own parse of the same text gives it as a
// variant (QJsonValue::toVariant()): for this library's quick readers, whose
// rows and maps must match those of the parsed object.
namespace LQJsonScalar
{
// A text, number, truth value or null; false for a container, and for a
// number Qt could read otherwise.
bool variantOf(const simdjson::dom::element &value, QVariant &out);
} // namespace LQJsonScalar
