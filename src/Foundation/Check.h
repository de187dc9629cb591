#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Emptiness and shape checks for values from replies, frames, tables and
// stored settings. An absent value is an invalid QVariant; the null object
// (a JSON null) is a QVariant holding nullptr. Only these checks decide
// whether a value counts as empty.
class Check
{
public:
    // Typed forms: only the size counts.
    static bool isNull(const QString &text) { return text.isEmpty(); }
    static bool isNull(const QVariantList &array) { return array.isEmpty(); }
    static bool isNull(const QVariantMap &dictionary) { return dictionary.isEmpty(); }
    static bool isNull(const QByteArray &data) { return data.isEmpty(); }

    // Any value: empty when absent, the null object, not of the kind, or of
    // size 0. A text of blanks is not empty; a number is no text.
    static bool isNullWithString(const QVariant &value);
    static bool isNullWithArray(const QVariant &value);
    static bool isNullWithDictionary(const QVariant &value);
    static bool isNullWithData(const QVariant &value);
    // Absent or the null object only; "", [] and 0 are values.
    static bool isNullWithObject(const QVariant &value);
    // A number object (flags included), as a reply's numbers arrive.
    static bool isNumber(const QVariant &value);

    // Eleven decimal digits starting with 1, nothing else.
    static bool isMobileNumber(const QString &text);
    static bool isMobileNumberWithString(const QVariant &value);
    static bool isMobileNumberWithLong(qint64 number);

    // The value's text is one whole 64-bit integer / one decimal number,
    // blanks and line breaks around it allowed.
    static bool isPureInt(const QVariant &value);
    static bool isPureFloat(const QVariant &value);
};
