#pragma once

#include <QByteArrayView>
#include <QVariantMap>

#include <optional>

// A JSON object's bytes read straight into variants: the map that Qt's
// parser and QJsonObject::toVariantMap() give, without Qt's parsed document
// in between. Where the two readings could part (text Qt's parser might take
// otherwise, a surrogate written as an escape, a fraction that reads as zero,
// deep nesting), and for a body over 64 KiB, there is no answer, and the
// caller reads the bytes with Qt.
namespace LQJsonVariant
{
std::optional<QVariantMap> objectOf(QByteArrayView json);
} // namespace LQJsonVariant
