#pragma once

#include "LQBaseModel.h"

#include <QHash>
#include <QList>

#include <memory>

using LQModelPtr = std::shared_ptr<LQBaseModel>;
using LQModelArray = QList<LQModelPtr>;
using LQModelDict = QHash<QString, LQModelPtr>;

// A list of records and its index by one id field. Setting the list rebuilds
// the index as a whole: entries without an id are in the list only, and a
// later entry with the same id wins.
class LQModelIndex
{
public:
    explicit LQModelIndex(QString idField)
        : m_idField(std::move(idField))
    {
    }

    void set(const LQModelArray &array);
    const LQModelArray &array() const { return m_array; }
    const LQModelDict &dict() const { return m_dict; }
    bool isSet() const { return m_set; }

    // The entry under the id, cast to its record class; null when absent.
    template <class T> std::shared_ptr<T> find(const QString &id) const
    {
        return std::dynamic_pointer_cast<T>(m_dict.value(id));
    }

private:
    QString m_idField;
    LQModelArray m_array;
    LQModelDict m_dict;
    bool m_set = false;
};
