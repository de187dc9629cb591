// A message frame's body read straight into variants (LQJsonVariant), against
// Qt's reading of the same bytes: where it answers, it answers as Qt does,
// value for value and type for type.
#include "FuzzSupport.h"
#include "LQJsonVariant.h"
#include "SameVariant.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = lqfuzz::bytes(data, size);
    const std::optional<QVariantMap> direct = LQJsonVariant::objectOf(text);
    if (direct
        && !lqtest::sameVariant(*direct, QJsonDocument::fromJson(text).object().toVariantMap()))
        std::abort();
    return 0;
}
