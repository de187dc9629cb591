#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Stateless conversions the whole client shares. A null QString (isNull())
// or an invalid QVariant stands for "absent".
class Conversions
{
public:
    // Any value's text: texts stay, numbers give their decimal text (true "1",
    // false "0"), the null object gives "<null>", containers compact JSON;
    // absent gives a null QString.
    static QString stringWithObject(const QVariant &value);

    // 32 lower-case hexadecimal digits of the UTF-8 bytes up to the first zero.
    static QString md5String(const QString &text);

    // The parsed top-level value (a map for an object, a list for an array),
    // or an invalid QVariant after logging why.
    static QVariant converToDictionaryWithJsonString(const QString &json);
    static QVariant converToDictionary(const QString &json)
    {
        return converToDictionaryWithJsonString(json);
    }
    // Yes for JSON text of a non-empty object.
    static bool isJsonWithString(const QString &json);

    // Compact JSON text of a dictionary: top-level members without blanks,
    // deeper levels indented by two blanks per level below the first. A null
    // QString after logging for an empty or non-dictionary value.
    static QString converToStringWithDictionary(const QVariant &dictionary);
    static QString converToString(const QVariantMap &dictionary)
    {
        return converToStringWithDictionary(dictionary);
    }

    // The dictionary with every percent escape ("%" and two hexadecimal
    // digits, read as UTF-8 bytes) decoded inside its keys and texts, at any
    // depth; an invalid QVariant after logging for an empty or non-dictionary
    // value. Escapes are decoded after parsing, so "%22" can never change the
    // structure. A text whose escapes do not make UTF-8 is kept as it came.
    static QVariant encodeUTF8WithDictionary(const QVariant &dictionary);
    static QVariant encodeUTF8(const QVariantMap &dictionary)
    {
        return encodeUTF8WithDictionary(dictionary);
    }
    // Logs the dictionary readably (characters, not escapes) through the
    // redacting log; nothing for an empty one.
    static void printUTF8WithDict(const QVariant &dictionary);
    static void printUTF8(const QVariantMap &dictionary) { printUTF8WithDict(dictionary); }

    // Standard Base64; a line length above 0 breaks lines between groups.
    static QString base64Encoding(const QByteArray &data)
    {
        return base64EncodingWithLineLength(data, 0);
    }
    static QString base64EncodingWithLineLength(const QByteArray &data, quint32 lineLength);
    // Lenient: skips foreign characters, stops at the first "=", drops an
    // unfinished last group; non-ASCII text gives empty data.
    static QByteArray dataWithBase64EncodedString(const QString &text);
};
