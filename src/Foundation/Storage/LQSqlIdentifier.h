#pragma once

#include <QString>

// Table and column names on their way into SQL text.
class LQSqlIdentifier
{
public:
    // The name without blanks at its ends and without one pair of enclosing
    // brackets ("[time]" -> "time").
    static QString bare(const QString &name);
    // The name in square brackets with "]" doubled, so no name can close the
    // brackets early: "a]b" -> "[a]]b]". An empty name stays empty.
    static QString checkSquareBracketsWithString(const QString &name);
    // Letters, digits and "_", not starting with a digit.
    static bool isPlainName(const QString &name);
    // A decimal user id, as a per-peer table name may take.
    static bool isDecimalId(const QString &text);
    // The uid in its one spelling ("0020002" -> "20002"); empty for anything
    // that is not a decimal id, for 0 and for a value past 64 bits, so one
    // user never gets two tables.
    static QString canonicalUid(const QString &text);
};
