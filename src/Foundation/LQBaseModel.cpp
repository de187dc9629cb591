/*
 * Fills and reads a record by field name through the field table of its type. Incoming values,
 * from a dictionary, another model or a single call, pass through store(), which refuses nulls and
 * turns numbers into text before the field's own assign parses them. Reading goes through the
 * entry's read, and getDictionary() gathers the results for the JSON text, the null test and
 * copying between models. The two text parsers at the top serve the whole-number and bool fields.
 */
#include "LQBaseModel.h"

#include "Check.h"
#include "Conversions.h"
#include "Log.h"

#include <QVarLengthArray>

#include <cxxabi.h>

#include <algorithm>

#include <cstdlib>
#include <limits>
#include <typeinfo>

qint64 lqLeadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
         ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Tested before multiplying, since signed overflow is undefined. With value
        // 922337203685477580 a digit 7 still fits (the limit is that same number), while a digit 8
        // lowers the limit to ...579 and the result sticks at the largest or smallest qint64.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min()
                            : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

bool lqTruthValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    // "-007" reaches the 7 and is true; "000" runs out and is false; "0.5" stops at the point and
    // is false too.
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return QStringLiteral("YyTt123456789").contains(c);
}

void LQBaseModel::setValueWithDict(const QVariant &dictionary)
{
    if (Check::isNullWithDictionary(dictionary))
        return;
    // This local must outlive both loops, because chosen holds pointers to its values.
    const QVariantMap reply = dictionary.toMap();
    const LQFieldTable &table = fieldTable();
    // Per field, the last key that names it in key order wins (as a map by
    // lower-cased key would keep), even when its value is null.
    QVarLengthArray<const QVariant *, 64> chosen(table.size());
    std::fill(chosen.begin(), chosen.end(), nullptr);
    for (auto it = reply.begin(); it != reply.end(); ++it) {
        // The exact name goes first, so fields whose names differ only in case can each be reached
        // by their own key.
        qsizetype index = table.indexOf(it.key());
        if (index < 0)
            index = table.indexOfLowerCase(it.key().isLower() ? it.key() : it.key().toLower());
        if (index >= 0)
            chosen[index] = &it.value();
    }
    // Storing waits until all keys are seen. With "Name" = "a" and "name" = null, the later key
    // "name" is chosen, and its null leaves the field as it was.
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (chosen[i] && !Check::isNullWithObject(*chosen[i]))
            store(table.at(i), *chosen[i]);
    }
}

void LQBaseModel::setValueWithModel(const LQBaseModel &other)
{
    // Fields that hold nothing in the other model are missing from its dictionary, so this record
    // keeps its own values there. Nested records are not copied, as their assign does nothing.
    setValueWithDict(other.getDictionary());
}

bool LQBaseModel::setValue(const QVariant &value, const QString &key)
{
    // Unlike filling from a dictionary, this look-up minds the case of the key.
    const LQModelField *entry = field(key);
    return entry ? store(*entry, value) : false;
}

bool LQBaseModel::store(const LQModelField &entry, const QVariant &value)
{
    if (Check::isNullWithObject(value)) {
        LQLog(QStringLiteral("--->给模型字段赋值失败，Value为空"));
        return false;
    }
    entry.assign(
        *this, Check::isNumber(value) ? QVariant(Conversions::stringWithObject(value)) : value);
    // True means the value was handed over, not that the field changed: a list field ignores a
    // text, for instance.
    return true;
}

QVariant LQBaseModel::valueForKey(const QString &key) const
{
    const LQModelField *entry = field(key);
    // An unknown key and a field that holds nothing both give an invalid QVariant.
    return entry ? entry->read(*this) : QVariant();
}

QVariantMap LQBaseModel::getDictionary() const
{
    QVariantMap out;
    for (const LQModelField &entry : fieldTable().fields()) {
        const QVariant value = entry.read(*this);
        if (!Check::isNullWithObject(value))
            out.insert(entry.name, value);
    }
    return out;
}

QString LQBaseModel::getJsonString() const
{
    const QVariantMap dictionary = getDictionary();
    if (Check::isNull(dictionary))
        return {};
    return Conversions::converToString(dictionary);
}

QStringList LQBaseModel::getAllPropertyNames() const
{
    QStringList names;
    for (const LQModelField &entry : fieldTable().fields())
        names << entry.name;
    return names;
}

void LQBaseModel::printSelf() const
{
    const char *mangled = typeid(*this).name();
    int status = 0;
    // The demangled name is allocated with malloc, so it is copied into a QString and then
    // released with free, which also accepts the null of a failed call.
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString className = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    className
        = className.mid(className.lastIndexOf(QLatin1String("::")) + 1).remove(QLatin1Char(':'));
    LQLog(QStringLiteral("--->%1 - %2").arg(className, getJsonString()));
}

bool LQBaseModel::isNullWithModel(const std::shared_ptr<const LQBaseModel> &model)
{
    return !model || Check::isNull(model->getDictionary());
}

const LQModelField *LQBaseModel::field(const QString &name) const
{
    const qsizetype index = fieldTable().indexOf(name);
    return index < 0 ? nullptr : &fieldTable().at(index);
}

QVariantList LQBaseModel::valuesForKeys(const QStringList &keys) const
{
    QVariantList values;
    values.reserve(keys.size());
    const LQFieldTable &table = fieldTable();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        // The record's own columns in their order (a table row) need no look-up.
        const LQModelField *entry
            = i < table.size() && table.at(i).name == key ? &table.at(i) : field(key);
        // An unknown key still adds an invalid entry, so values stay aligned with keys.
        values << (entry ? entry->read(*this) : QVariant());
    }
    return values;
}
