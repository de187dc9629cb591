#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

namespace platform
{
class AddressBook;
}

// One contact on its way to the contacts screen: its number, its display
// name and the initials its order and section come from.
struct LQContactEntry {
    QString phone;
    QString name;
    QString pinyin;
    bool operator==(const LQContactEntry &) const = default;
};
// One letter of the contacts list ("A".."Z" or "#") and its contacts in order.
struct LQContactSection {
    QString key;
    QList<LQContactEntry> value;
    bool operator==(const LQContactSection &) const = default;
};

// Reads the phone's address book for the contacts screen: the contacts whose
// first number is a mainland mobile number, with pinyin initials, in letter
// sections. No state: every request asks for access and reads the whole book
// afresh. Callbacks run on the queue the platform answers on, never the main
// thread (callers post to the main thread and go on; nothing waits for it).
// Names and numbers never reach the log; counts do.
class LQAddressBookHelper
{
public:
    using ContactMap = QMap<QString, QString>; // number -> name
    using Done = std::function<void()>;
    using Fail = std::function<void()>;
    using MapDone = std::function<void(const ContactMap &contacts)>;
    using EntriesDone = std::function<void(const QList<LQContactEntry> &entries)>;
    using SectionDictDone
        = std::function<void(const QMap<QString, QList<LQContactEntry>> &sections)>;
    using SectionsDone = std::function<void(const QList<LQContactSection> &sections)>;

    static inline const QString kUnknownName = QStringLiteral("未知姓名");
    static inline const QString kUnknownPinyin = QStringLiteral("WZXM");
    static inline const QString kOtherSection = QStringLiteral("#");

    static void requestAddressBookWithSuccess(Done success, Fail fail);
    static void requestAddressBookDictionaryWithSuccess(MapDone success, Fail fail);
    // {"name", "phone"} per contact; pinyin stays empty.
    static void requestAddressBookArrayWithSuccess(EntriesDone success, Fail fail);
    static void requestAddressBookByAlphabetClassifySortDictWithSuccess(
        SectionDictDone success, Fail fail);
    // "A".."Z" as present, then "#".
    static void requestAddressBookByAlphabetClassifySortArrayWithSuccess(
        SectionsDone success, Fail fail);

    // The building blocks (any thread).
    static ContactMap getAddressBookDictionary(const platform::AddressBook &book);
    // The 11-digit mobile number a phone value stands for; empty when none.
    static QString normalizedPhone(const QString &value);
    static QString displayName(const QString &familyName, const QString &givenName);
    static QString initialsOf(const QString &name);
    static QList<LQContactEntry> addConvertPinyinWithDictionary(const ContactMap &contacts);
    // Stable, ascending by pinyin in code order.
    static QList<LQContactEntry> sortDictionaryArrayWithPinyin(QList<LQContactEntry> entries);
    static QMap<QString, QList<LQContactEntry>> alphabetClassifySortWithDictionary(
        const ContactMap &contacts);
    static QList<LQContactSection> alphabetClassifySortArrayWithDictionary(
        const ContactMap &contacts);
    static QList<LQContactEntry> convertCapitalizedPinyinWithArray(
        const QList<LQContactEntry> &entries);
    static QString capitalized(const QString &text);

    // The client's own page of the system settings.
    static void openApplicationSettings();
};
