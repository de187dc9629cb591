#pragma once

#include <QString>
#include <QVariantMap>

// Reply members as the request classes read them: a text, empty for an
// absent or null member (numbers as their digits), and a whole number.
class LQReplyFields
{
public:
    static QString text(const QVariantMap &reply, const QString &key);
    static qint64 integer(const QVariantMap &reply, const QString &key);
};
