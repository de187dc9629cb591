/*
 * Builds WHERE and ORDER BY text from dictionaries and vets the names that go into it.
 * spliceSQLWhereWithDictionary turns each entry into a part through condition, which has column
 * check the name and boundText shape the value, and strings the parts together. A name passes if
 * it is plain or known to the table structure registry; otherwise it comes back empty and the
 * caller must handle that.
 */
#include "LQSqlClause.h"

#include "Conversions.h"
#include "LQRawSqlCondition.h"
#include "LQSqlIdentifier.h"
#include "LQTableStructRegistry.h"
#include "Log.h"

namespace
{

const QString kAndWhere = QStringLiteral("andwhere");
const QString kOrWhere = QStringLiteral("orwhere");

// One condition of a key and a value, or nullopt when refused.
std::optional<LQSqlStatement> condition(
    const QString &table, const QString &key, const QVariant &value)
{
    if (key.isEmpty()) {
        // Text under the empty key enters the SQL as it stands, so a plain string is refused here
        // and only the dedicated type is taken.
        if (value.metaType() != QMetaType::fromType<LQRawSqlCondition>()) {
            LQLog(QStringLiteral("--->拼接条件语句失败，原始条件只接受程序内的固定语句"));
            return std::nullopt;
        }
        // The parentheses keep an OR inside the raw text from reaching past it: (a OR b) AND c,
        // not a OR b AND c.
        const auto raw = value.value<LQRawSqlCondition>();
        return LQSqlStatement { '(' + raw.text() + ')', raw.values() };
    }
    const QString column = LQSqlClause::column(table, key);
    if (column.isEmpty())
        return std::nullopt;
    return LQSqlStatement { column + QStringLiteral(" = ?"), { LQSqlClause::boundText(value) } };
}

} // namespace

QVariant LQSqlClause::boundText(const QVariant &value)
{
    return Conversions::stringWithObject(value);
}

QString LQSqlClause::table(const QString &name)
{
    const QString bare = LQSqlIdentifier::bare(name);
    // The check sees the name without its brackets, so "[time]" and "time" are treated alike. A
    // name with other characters, such as a blank inside, passes only if it is registered.
    if (!LQSqlIdentifier::isPlainName(bare) && !LQTableStructRegistry::shared().hasTable(bare)) {
        LQLog(QStringLiteral("--->拒绝不合规的表名: %1").arg(bare));
        return {};
    }
    return LQSqlIdentifier::checkSquareBracketsWithString(bare);
}

QString LQSqlClause::column(const QString &table, const QString &name)
{
    const QString bare = LQSqlIdentifier::bare(name);
    if (!LQSqlIdentifier::isPlainName(bare)
        && !LQTableStructRegistry::shared().hasColumn(LQSqlIdentifier::bare(table), bare)) {
        LQLog(QStringLiteral("--->拒绝不合规的字段名: %1").arg(bare));
        return {};
    }
    return LQSqlIdentifier::checkSquareBracketsWithString(bare);
}

std::optional<LQSqlStatement> LQSqlClause::spliceSQLWhereWithDictionary(
    const QString &table, const QVariantMap &where)
{
    LQSqlStatement clause;
    // Text and values grow in the same call, so marks and values keep one order. The joiner stands
    // before a part and gives way to WHERE for the first: {orwhere: {a: 1, b: 2}} gives WHERE [a]
    // = ? OR [b] = ? with 1, 2.
    const auto append = [&clause](const LQSqlStatement &part, const QString &joiner) {
        clause.text += clause.text.isEmpty() ? QStringLiteral("WHERE ") : joiner;
        clause.text += part.text;
        clause.values += part.values;
    };
    for (auto it = where.begin(); it != where.end(); ++it) {
        // With a value that is not a map, these two keys are treated as ordinary column names.
        const bool nested = (it.key() == kAndWhere || it.key() == kOrWhere)
            && it.value().typeId() == QMetaType::QVariantMap;
        if (!nested) {
            const auto part = condition(table, it.key(), it.value());
            if (!part)
                return std::nullopt;
            append(*part, QStringLiteral(" AND "));
            continue;
        }
        const QString joiner
            = it.key() == kAndWhere ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        const QVariantMap inner = it.value().toMap();
        for (auto in = inner.begin(); in != inner.end(); ++in) {
            const auto part = condition(table, in.key(), in.value());
            if (!part)
                return std::nullopt;
            append(*part, joiner);
        }
    }
    return clause;
}

QString LQSqlClause::spliceOrder(const QString &table, const QVariantMap &order)
{
    QStringList entries;
    // The map iterates by key, so sorting priority follows the column names, not the order of
    // insertion: b DESC and a asc give ORDER BY [a] ASC, [b] DESC.
    for (auto it = order.begin(); it != order.end(); ++it) {
        const QString direction = it.value().toString().toUpper();
        if (it.key().trimmed().isEmpty() || direction.isEmpty()) {
            LQLog(QStringLiteral("--->拼接SQL查询语句错误，排序字段为空"));
            continue;
        }
        if (direction != QLatin1String("ASC") && direction != QLatin1String("DESC")) {
            LQLog(QStringLiteral("--->拼接SQL查询语句错误，排序关键字错误"));
            continue;
        }
        const QString name = column(table, it.key());
        if (!name.isEmpty())
            entries << name + ' ' + direction;
    }
    return entries.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + entries.join(", ");
}
