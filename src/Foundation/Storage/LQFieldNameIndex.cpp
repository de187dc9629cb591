/*
 * Hashes the positions of a fixed name list twice, as written and in lower case, so a lookup needs
 * at most two probes.
 */
#include "LQFieldNameIndex.h"

LQFieldNameIndex::LQFieldNameIndex(const QStringList &names)
    : m_names(names)
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        m_byName.insert(m_names.at(i), i);
        // Names that differ only in case share this entry; the later position replaces the
        // earlier.
        m_byLowerName.insert(m_names.at(i).toLower(), i);
    }
}

qsizetype LQFieldNameIndex::indexOf(const QString &key) const
{
    const qsizetype index = m_byName.value(key, -1);
    return index >= 0 ? index : m_byLowerName.value(key.isLower() ? key : key.toLower(), -1);
}
