/*
 * Reads a member as text and takes whole numbers from that text, so 12 and "12" both give 12.
 */
#include "LQReplyFields.h"

#include "Check.h"
#include "Conversions.h"

QString LQReplyFields::text(const QVariantMap &reply, const QString &key)
{
    const QVariant value = reply.value(key);
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return {};
    return Conversions::stringWithObject(value);
}

qint64 LQReplyFields::integer(const QVariantMap &reply, const QString &key)
{
    // Text that is no whole number gives 0, just like an absent member.
    return text(reply, key).trimmed().toLongLong();
}
