/*
 * Turns parameter maps into what a request carries: an escaped query or form, compact JSON, or an
 * XML property list. QVariantMap is ordered by key, so equal parameters give the same bytes
 * whatever order they were inserted in. The property list comes from one recursive writer, while
 * query and form share a single encoder.
 */
#include "LQHttpEncoding.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QXmlStreamWriter>

namespace
{

void writePlistValue(QXmlStreamWriter &xml, const QVariant &value)
{
    // The stored type picks the element, not what the value could convert to: a map with a = 1 and
    // b = [true] gives a dict with integer 1 under "a" and an array holding one true element under
    // "b".
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        xml.writeStartElement("dict");
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            xml.writeTextElement("key", it.key());
            writePlistValue(xml, it.value());
        }
        xml.writeEndElement();
        break;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        xml.writeStartElement("array");
        for (const QVariant &item : value.toList())
            writePlistValue(xml, item);
        xml.writeEndElement();
        break;
    case QMetaType::Bool:
        xml.writeEmptyElement(value.toBool() ? "true" : "false");
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        xml.writeTextElement("integer", value.toString());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        xml.writeTextElement("real", value.toString());
        break;
    case QMetaType::QByteArray:
        // Raw bytes cannot stand in XML text, so they go as Base64.
        xml.writeTextElement("data", QString::fromLatin1(value.toByteArray().toBase64()));
        break;
    // An invalid value ends here too, as an empty string element, so its key is kept.
    default:
        xml.writeTextElement("string", value.toString());
    }
}

} // namespace

QString LQHttpEncoding::valueText(const QVariant &value)
{
    return value.toString();
}

QByteArray LQHttpEncoding::query(const QVariantMap &params)
{
    QByteArray out;
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (!out.isEmpty())
            out += '&';
        // Escaping both sides keeps a "&" or "=" inside a value from splitting it: b = "x&y" and a
        // = 1 give "a=1&b=x%26y".
        out += QUrl::toPercentEncoding(it.key()) + '='
            + QUrl::toPercentEncoding(valueText(it.value()));
    }
    return out;
}

QByteArray LQHttpEncoding::jsonBody(const QVariantMap &params)
{
    return QJsonDocument(QJsonObject::fromVariantMap(params)).toJson(QJsonDocument::Compact);
}

QByteArray LQHttpEncoding::propertyListBody(const QVariantMap &params)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement("plist");
    xml.writeAttribute("version", "1.0");
    writePlistValue(xml, params);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QString LQHttpEncoding::urlWithQuery(const QString &url, const QVariantMap &params)
{
    const QByteArray text = query(params);
    // Without parameters the address stays as it is, with no dangling "?".
    if (text.isEmpty())
        return url;
    return url + (url.contains('?') ? '&' : '?') + QString::fromLatin1(text);
}
