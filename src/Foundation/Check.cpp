/*
 * Sorts loosely typed values by their stored QVariant type first and by their content second, so a
 * value of the wrong kind counts as empty and is not converted. The phone and number tests work on
 * text instead: they turn the value into a string and match the whole of it.
 */
#include "Check.h"

#include <QRegularExpression>
#include <QStringList>

namespace
{

bool isAbsentOrNullObject(const QVariant &value)
{
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

// The text form used for the numeric tests: numbers give their decimal text,
// an absent value gives "(null)".
QString numericText(const QVariant &value)
{
    // A text that is no number, so an absent value fails both numeric tests.
    if (!value.isValid())
        return QStringLiteral("(null)");
    return value.toString();
}

} // namespace

bool Check::isNullWithString(const QVariant &value)
{
    return isAbsentOrNullObject(value) || value.typeId() != QMetaType::QString
        || value.toString().isEmpty();
}

bool Check::isNullWithArray(const QVariant &value)
{
    if (isAbsentOrNullObject(value))
        return true;
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList().isEmpty();
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().isEmpty();
    // Present but no list, for example a map or a text.
    return true;
}

bool Check::isNullWithDictionary(const QVariant &value)
{
    if (isAbsentOrNullObject(value))
        return true;
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap().isEmpty();
    if (value.typeId() == QMetaType::QVariantHash)
        return value.toHash().isEmpty();
    return true;
}

bool Check::isNullWithData(const QVariant &value)
{
    return isAbsentOrNullObject(value) || value.typeId() != QMetaType::QByteArray
        || value.toByteArray().isEmpty();
}

bool Check::isNullWithObject(const QVariant &value)
{
    return isAbsentOrNullObject(value);
}

bool Check::isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    // Flags count as numbers, so code that must tell them apart has to test for Bool first.
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool Check::isMobileNumber(const QString &text)
{
    if (isNull(text))
        return false;
    // With this option \d accepts decimal digits of other scripts too; the leading 1 must be the
    // plain one.
    static const QRegularExpression mobile(
        QStringLiteral("^1\\d{10}$"), QRegularExpression::UseUnicodePropertiesOption);
    // "$" would also match before a final line break; the whole text must match.
    return mobile.match(text).hasMatch() && !text.endsWith(QLatin1Char('\n'));
}

bool Check::isMobileNumberWithString(const QVariant &value)
{
    return !isNullWithString(value) && isMobileNumber(value.toString());
}

bool Check::isMobileNumberWithLong(qint64 number)
{
    // Passes exactly from 10000000000 to 19999999999; a minus sign fails the pattern.
    return isMobileNumber(QString::number(number));
}

bool Check::isPureInt(const QVariant &value)
{
    bool ok = false;
    // " 42\n" passes; "4.0", an empty text and a value beyond 64 bits fail.
    numericText(value).trimmed().toLongLong(&ok);
    return ok;
}

bool Check::isPureFloat(const QVariant &value)
{
    // "5.", ".5" and "1e5" match; a lone "." and "nan" do not.
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return decimal.match(numericText(value).trimmed()).hasMatch();
}
