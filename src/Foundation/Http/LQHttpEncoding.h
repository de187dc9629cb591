#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// Parameter encodings of the transport. Keys and values are percent-escaped
// wherever they go into a form or a query.
class LQHttpEncoding
{
public:
    static QString valueText(const QVariant &value);
    static QByteArray query(const QVariantMap &params);
    static QByteArray formBody(const QVariantMap &params) { return query(params); }
    static QByteArray jsonBody(const QVariantMap &params);
    static QByteArray propertyListBody(const QVariantMap &params);
    // url + "?" (or "&" when it has one) + the escaped query.
    static QString urlWithQuery(const QString &url, const QVariantMap &params);
};
