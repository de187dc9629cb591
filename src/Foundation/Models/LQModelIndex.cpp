/*
 * Replaces a list and its id lookup together, so both describe the same array.
 */
#include "LQModelIndex.h"

#include "Log.h"

void LQModelIndex::set(const LQModelArray &array)
{
    m_array = array;
    m_set = true;
    LQModelDict dict;
    for (const LQModelPtr &entry : array) {
        // A null entry gets an empty id and is skipped like one without an id.
        const QString id = entry ? entry->valueForKey(m_idField).toString() : QString();
        if (id.isEmpty()) {
            LQLog(QStringLiteral("index %1: an entry without an id stays out of the index")
                      .arg(m_idField));
            continue;
        }
        dict.insert(id, entry);
    }
    m_dict = dict;
}
