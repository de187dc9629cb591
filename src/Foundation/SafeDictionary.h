#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

// Guarded dictionary writes: an absent value (invalid QVariant) or an absent
// key (null QString) is refused with one log line and changes nothing.
// Reading by key and removal need no guard.
class SafeDictionary
{
public:
    static void setObject(QVariantMap &dictionary, const QVariant &value, const QString &key);

    // A literal dictionary: each pair with an absent key or value is dropped
    // with one log line.
    static QVariantMap dictionaryWithObjects(
        std::initializer_list<std::pair<QString, QVariant>> pairs);
};
