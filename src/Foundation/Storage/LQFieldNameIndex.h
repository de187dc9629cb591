#pragma once

#include <QHash>
#include <QStringList>

// A record's field names, looked up as LQBaseModel::setValueWithDict matches
// a key: the exact name first, then without regard to case.
class LQFieldNameIndex
{
public:
    explicit LQFieldNameIndex(const QStringList &names);
    // -1 when the key names no field.
    qsizetype indexOf(const QString &key) const;
    const QStringList &names() const { return m_names; }
    qsizetype size() const { return m_names.size(); }

private:
    QStringList m_names;
    QHash<QString, qsizetype> m_byName;
    QHash<QString, qsizetype> m_byLowerName;
};
