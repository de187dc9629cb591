#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>

// Guarded list operations: a bad index or an absent element is refused with
// one log line and answers nothing or leaves the list unchanged, instead of
// asserting. Absent means an invalid QVariant, a null QString or a null
// pointer; the null object (a JSON null) is a present element.
class SafeArray
{
public:
    template <class T> static bool isAbsent(const T &element)
    {
        if constexpr (std::is_same_v<T, QVariant>)
            return !element.isValid();
        else if constexpr (std::is_same_v<T, QString>)
            return element.isNull();
        else if constexpr (requires { element == nullptr; })
            return element == nullptr;
        else
            return false;
    }

    // The element at index, or an empty value when index is out of range.
    template <class T> static T objectAtIndex(const QList<T> &list, qsizetype index)
    {
        if (index < 0 || index >= list.size()) {
            logOutOfRange();
            return T {};
        }
        return list.at(index);
    }

    template <class T> static void addObject(QList<T> &list, const T &element)
    {
        if (isAbsent(element)) {
            logAddAbsent();
            return;
        }
        list.append(element);
    }

    // An index equal to the size appends.
    template <class T> static void insertObject(QList<T> &list, const T &element, qsizetype index)
    {
        if (index < 0 || index > list.size()) {
            logInsertOutOfRange();
            return;
        }
        if (isAbsent(element)) {
            logInsertAbsent();
            return;
        }
        list.insert(index, element);
    }

    // The index is checked before the element.
    template <class T>
    static void replaceObjectAtIndex(QList<T> &list, qsizetype index, const T &element)
    {
        if (index < 0 || index >= list.size()) {
            logReplaceOutOfRange();
            return;
        }
        if (isAbsent(element)) {
            logReplaceAbsent();
            return;
        }
        list.replace(index, element);
    }

    // A literal list: absent elements are dropped without a word.
    template <class T> static QList<T> arrayWithObjects(std::initializer_list<T> elements)
    {
        QList<T> out;
        for (const T &element : elements) {
            if (!isAbsent(element))
                out.append(element);
        }
        return out;
    }

private:
    static void logOutOfRange();
    static void logAddAbsent();
    static void logInsertOutOfRange();
    static void logInsertAbsent();
    static void logReplaceOutOfRange();
    static void logReplaceAbsent();
};
