/*
 * Walks two QVariants in step, calling itself for the members of maps and lists, so the type check
 * at its top holds for nested values too and [1] differs from [1.0].
 */
#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>

namespace lqtest
{

// Equal values of equal types all the way down: QVariant's own == takes
// 1 and 1.0 for one value.
inline bool sameVariant(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType())
        return false;
    switch (a.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        if (x.keys() != y.keys())
            return false;
        // The key lists match here, so y.value() finds an entry and not a default.
        for (auto it = x.cbegin(); it != x.cend(); ++it)
            if (!sameVariant(it.value(), y.value(it.key())))
                return false;
        return true;
    }
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!sameVariant(x[i], y[i]))
                return false;
        return true;
    }
    case QMetaType::Double:
        // The sign bit tells 0.0 from -0.0, which == takes for equal; a NaN equals nothing, itself
        // included.
        return std::signbit(a.toDouble()) == std::signbit(b.toDouble())
            && a.toDouble() == b.toDouble();
    case QMetaType::Nullptr:
        return true;
    default:
        return a == b;
    }
}

} // namespace lqtest
