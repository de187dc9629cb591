#include "LQPushFrame.h"

#include "Check.h"
#include "Conversions.h"
#include "LQSqlIdentifier.h"

LQPushFrame LQPushFrame::fromDictionary(const QVariantMap &header, const QVariantMap &body)
{
    LQPushFrame frame;
    frame.header = header;
    frame.body = body;
    frame.cid = header.value(QStringLiteral("cid")).toInt();
    frame.uid = header.value(QStringLiteral("uid")).toLongLong();
    frame.time = header.value(QStringLiteral("time")).toLongLong();
    frame.extend1 = header.value(QStringLiteral("extend1")).toInt();
    return frame;
}

bool LQPushFrame::isOwn(const QString &myUid) const
{
    return !myUid.isEmpty() && senderUid() == myUid;
}

QString LQPushFrame::peerUid(const QString &myUid) const
{
    const QString peer = LQSqlIdentifier::canonicalUid(
        isOwn(myUid) ? bodyText(QStringLiteral("touid")) : (uid > 0 ? senderUid() : QString()));
    return peer == myUid ? QString() : peer;
}

QString LQPushFrame::bodyText(const QString &key) const
{
    const QVariant value = body.value(key);
    if (Check::isNullWithObject(value) || value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList)
        return {};
    const QString text = Conversions::stringWithObject(value);
    return text.isNull() ? QString() : text;
}
