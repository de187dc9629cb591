#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantList>

#include <cstddef>

// The one way to put SQL text of our own into a condition dictionary (under
// the empty key). It is made only from a string literal, so a value from a
// reply, a frame or the user cannot become SQL; outside values ride along as
// bound values for its "?" placeholders:
//     {{"", QVariant::fromValue(LQRawSqlCondition("[isdelete] IS NULL OR [isdelete] = '0'"))}}
//     {{"", QVariant::fromValue(LQRawSqlCondition("[uid] = ? AND [gid] <= 5", {uid}))}}
class LQRawSqlCondition
{
public:
    LQRawSqlCondition() = default;
    template <std::size_t N>
    explicit LQRawSqlCondition(const char (&literal)[N], QVariantList values = {})
        : m_text(QString::fromUtf8(literal, N - 1))
        , m_values(std::move(values))
    {
    }

    const QString &text() const { return m_text; }
    const QVariantList &values() const { return m_values; }

private:
    QString m_text;
    QVariantList m_values;
};

Q_DECLARE_METATYPE(LQRawSqlCondition)
