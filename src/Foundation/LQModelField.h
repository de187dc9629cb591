#pragma once

#include "Conversions.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

class LQBaseModel;

// How one declared field of a record is read and written by name. Filling
// hands over texts (numbers already written as text) or containers; reading
// back gives an invalid QVariant for a field that holds nothing.
template <class T> struct LQFieldValue;

template <> struct LQFieldValue<QString> {
    static void assign(QString &field, const QVariant &value)
    {
        // A container offered to a text field keeps its JSON text.
        field = value.typeId() == QMetaType::QString ? value.toString()
                                                     : Conversions::stringWithObject(value);
        if (field.isNull())
            field = QStringLiteral(""); // present but empty, unlike an unset field
    }
    static QVariant read(const QString &field)
    {
        return field.isNull() ? QVariant() : QVariant(field);
    }
};

// Whole numbers take the integer the text begins with (blanks, a sign and
// digits; zero when there are none) and always read back as a number.
qint64 lqLeadingInteger(const QString &text);
// The text's truth value: after blanks and a sign or zeros, Y, y, T, t or 1-9.
bool lqTruthValue(const QString &text);

template <std::integral T>
requires(!std::same_as<T, bool>) struct LQFieldValue<T> {
    static void assign(T &field, const QVariant &value)
    {
        field = T(lqLeadingInteger(value.toString()));
    }
    static QVariant read(const T &field) { return QVariant::fromValue(qint64(field)); }
};

template <> struct LQFieldValue<bool> {
    static void assign(bool &field, const QVariant &value)
    {
        field = lqTruthValue(value.toString());
    }
    static QVariant read(bool field) { return QVariant(field); }
};

// Lists, dictionaries and other objects are taken unchanged.
template <> struct LQFieldValue<QVariant> {
    static void assign(QVariant &field, const QVariant &value) { field = value; }
    static QVariant read(const QVariant &field) { return field; }
};

template <> struct LQFieldValue<QVariantList> {
    static void assign(QVariantList &field, const QVariant &value)
    {
        // Only a list is a list: a text would convert into its characters.
        if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
            field = value.toList();
    }
    static QVariant read(const QVariantList &field)
    {
        return field.isEmpty() ? QVariant() : QVariant(field);
    }
};

template <> struct LQFieldValue<QVariantMap> {
    static void assign(QVariantMap &field, const QVariant &value)
    {
        if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash)
            field = value.toMap();
    }
    static QVariant read(const QVariantMap &field)
    {
        return field.isEmpty() ? QVariant() : QVariant(field);
    }
};

template <> struct LQFieldValue<QByteArray> {
    static void assign(QByteArray &field, const QVariant &value) { field = value.toByteArray(); }
    static QVariant read(const QByteArray &field)
    {
        return field.isNull() ? QVariant() : QVariant(field);
    }
};

// A nested record: filling never builds it (its owner does, after filling);
// reading gives its dictionary.
template <class M>
requires std::derived_from<M, LQBaseModel>
struct LQFieldValue<std::shared_ptr<M>> {
    static void assign(std::shared_ptr<M> &, const QVariant &) { }
    static QVariant read(const std::shared_ptr<M> &field)
    {
        if (!field)
            return {};
        const QVariantMap map = field->getDictionary();
        return map.isEmpty() ? QVariant() : QVariant(map);
    }
};

// One entry of a record's field table.
struct LQModelField {
    QString name;
    std::function<QVariant(const LQBaseModel &)> read;
    std::function<void(LQBaseModel &, const QVariant &)> assign;

    template <class Model, class T> static LQModelField make(const char *name, T Model::*member)
    {
        return { QString::fromLatin1(name),
            [member](const LQBaseModel &model) {
                return LQFieldValue<T>::read(static_cast<const Model &>(model).*member);
            },
            [member](LQBaseModel &model, const QVariant &value) {
                LQFieldValue<T>::assign(static_cast<Model &>(model).*member, value);
            } };
    }
};

// A record type's fields in declaration order, with their look-up by name and
// by lower-cased name built once for the type (filling matches keys without
// regard to case).
class LQFieldTable
{
public:
    LQFieldTable(std::initializer_list<LQModelField> fields)
        : m_fields(fields)
    {
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            m_byName.insert(m_fields.at(i).name, i);
            m_byLowerName.insert(m_fields.at(i).name.toLower(), i);
        }
    }
    const QList<LQModelField> &fields() const { return m_fields; }
    qsizetype size() const { return m_fields.size(); }
    const LQModelField &at(qsizetype i) const { return m_fields.at(i); }
    // -1 when no field has the name.
    qsizetype indexOf(const QString &name) const { return m_byName.value(name, -1); }
    qsizetype indexOfLowerCase(const QString &lowerName) const
    {
        return m_byLowerName.value(lowerName, -1);
    }

private:
    QList<LQModelField> m_fields;
    QHash<QString, qsizetype> m_byName;
    QHash<QString, qsizetype> m_byLowerName;
};
