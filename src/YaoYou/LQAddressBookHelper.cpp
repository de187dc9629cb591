/*
 * Reads the phone's address book and shapes it into lists of contacts. The four requests that
 * deliver contacts go through readThen: access is asked for, the book is reduced to a map from
 * mobile number to name, and the map is turned into the form the caller wants. For the
 * alphabetical forms, names get their initials, are sorted by them and then split into sections by
 * first letter. Callbacks run where the access answer arrives; only log lines are posted to the
 * main thread.
 */
#include "LQAddressBookHelper.h"

#include "AddressBook.h"
#include "Application.h"
#include "LQHanziInitials.h"
#include "Log.h"
#include "WorkQueue.h"

#include <algorithm>

namespace
{

constexpr int kMobileDigits = 11;
const QString kChinaPrefix = QStringLiteral("+86");

// The reading runs on a worker; the log belongs to the main thread.
void logOnMain(const QString &line)
{
    ui::WorkQueue::postToMain([line] { LQLog(line); });
}

bool isIdeographForCase(QChar c)
{
    return c.unicode() > 0x4E00 && c.unicode() < 0x9FFF;
}

} // namespace

// Only asks for access and reads nothing. Either callback may be empty; a refusal is logged all
// the same.
void LQAddressBookHelper::requestAddressBookWithSuccess(Done success, Fail fail)
{
    platform::AddressBook().requestAccess(
        [success = std::move(success), fail = std::move(fail)](bool granted, const QString &error) {
            if (granted) {
                if (success)
                    success();
                return;
            }
            if (fail)
                fail();
            logOnMain(QStringLiteral("获取通讯录访问权限失败：%1").arg(error));
        });
}

namespace
{

// Asks for access, then reads the book the request was made for and hands the
// contact map to read, all on the answering queue.
void readThen(std::function<void(const LQAddressBookHelper::ContactMap &)> read,
    LQAddressBookHelper::Fail fail)
{
    // The callback holds its own copy of the book, as this local may be gone when the answer
    // comes.
    const platform::AddressBook book;
    book.requestAccess(
        [book, read = std::move(read), fail = std::move(fail)](bool granted, const QString &error) {
            if (!granted) {
                if (fail)
                    fail();
                logOnMain(QStringLiteral("获取通讯录访问权限失败：%1").arg(error));
                return;
            }
            read(LQAddressBookHelper::getAddressBookDictionary(book));
        });
}

} // namespace

// A granted book without a single usable number still reports success, with an empty map.
void LQAddressBookHelper::requestAddressBookDictionaryWithSuccess(MapDone success, Fail fail)
{
    readThen(
        [success = std::move(success)](const ContactMap &contacts) {
            if (success)
                success(contacts);
        },
        std::move(fail));
}

void LQAddressBookHelper::requestAddressBookArrayWithSuccess(EntriesDone success, Fail fail)
{
    readThen(
        [success = std::move(success)](const ContactMap &contacts) {
            QList<LQContactEntry> entries;
            entries.reserve(contacts.size());
            // The pinyin stays empty here; only the alphabetical forms compute it.
            for (auto it = contacts.begin(); it != contacts.end(); ++it)
                entries.append({ .phone = it.key(), .name = it.value(), .pinyin = {} });
            if (success)
                success(entries);
        },
        std::move(fail));
}

// The map's keys ascend, so the section for other names precedes the letters; the array form puts
// it last.
void LQAddressBookHelper::requestAddressBookByAlphabetClassifySortDictWithSuccess(
    SectionDictDone success, Fail fail)
{
    readThen(
        [success = std::move(success)](const ContactMap &contacts) {
            if (success)
                success(alphabetClassifySortWithDictionary(contacts));
        },
        std::move(fail));
}

void LQAddressBookHelper::requestAddressBookByAlphabetClassifySortArrayWithSuccess(
    SectionsDone success, Fail fail)
{
    readThen(
        [success = std::move(success)](const ContactMap &contacts) {
            if (success)
                success(alphabetClassifySortArrayWithDictionary(contacts));
        },
        std::move(fail));
}

// Returns eleven digits starting with 1, or an empty string for anything else. "+86 123-4567-8901"
// loses the prefix, then the space and dashes, and gives "12345678901"; with the prefix's digits
// left in there would be 13, and the number would be refused.
QString LQAddressBookHelper::normalizedPhone(const QString &value)
{
    if (value.size() < kMobileDigits)
        return {};
    const QString rest = value.startsWith(kChinaPrefix) ? value.mid(kChinaPrefix.size()) : value;
    QString digits;
    digits.reserve(rest.size());
    for (const QChar c : rest) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    if (digits.size() != kMobileDigits || digits.at(0) != QLatin1Char('1'))
        return {};
    return digits;
}

QString LQAddressBookHelper::displayName(const QString &familyName, const QString &givenName)
{
    // Family name first and without a space, as Chinese names are written.
    const QString name = familyName + givenName;
    return name.isEmpty() ? kUnknownName : name;
}

LQAddressBookHelper::ContactMap LQAddressBookHelper::getAddressBookDictionary(
    const platform::AddressBook &book)
{
    ContactMap contacts;
    // This method can also be called without readThen, so it checks the access itself. The empty
    // map it then returns looks the same as a book without usable numbers.
    if (book.authorizationStatus() != platform::AddressBook::Authorization::Authorized) {
        logOnMain(QStringLiteral("尚未获得通讯录访问授权！"));
        return contacts;
    }
    const auto people = book.allPeople();
    for (const auto &person : people) {
        if (person.phones.isEmpty())
            continue;
        // Only a person's first number is considered; if it does not normalize, the person is left
        // out.
        const QString phone = normalizedPhone(person.phones.first());
        if (phone.isEmpty())
            continue;
        // A later contact with the same number wins.
        contacts.insert(phone, displayName(person.familyName, person.givenName));
    }
    logOnMain(QStringLiteral("--->通讯录: %1 位联系人, %2 个可邀请的号码")
                  .arg(people.size())
                  .arg(contacts.size()));
    return contacts;
}

// Takes one letter per character and skips characters that have none, so the result can be shorter
// than the name. The fallback kUnknownPinyin must not be empty, because the sectioning reads the
// first character unchecked.
QString LQAddressBookHelper::initialsOf(const QString &name)
{
    const QString source = name.isEmpty() ? kUnknownName : name;
    QString initials;
    initials.reserve(source.size());
    for (const QChar c : source) {
        const signed char letter = LQHanziInitials::hanziInitialLetter(c.unicode());
        if (letter == 0)
            continue;
        initials.append(QChar::fromLatin1(char(letter)).toUpper());
    }
    return initials.isEmpty() ? kUnknownPinyin : initials;
}

QList<LQContactEntry> LQAddressBookHelper::addConvertPinyinWithDictionary(
    const ContactMap &contacts)
{
    QList<LQContactEntry> entries;
    entries.reserve(contacts.size());
    for (auto it = contacts.begin(); it != contacts.end(); ++it) {
        const QString name = it.value().isEmpty() ? kUnknownName : it.value();
        entries.append({ .phone = it.key(), .name = name, .pinyin = initialsOf(name) });
    }
    return entries;
}

QList<LQContactEntry> LQAddressBookHelper::sortDictionaryArrayWithPinyin(
    QList<LQContactEntry> entries)
{
    // Strings compare by character code, where capitals come before small letters, so sorting has
    // to happen before capitalized() changes the initials. Entries with equal pinyin keep their
    // order.
    std::stable_sort(entries.begin(), entries.end(),
        [](const LQContactEntry &a, const LQContactEntry &b) { return a.pinyin < b.pinyin; });
    return entries;
}

QMap<QString, QList<LQContactEntry>> LQAddressBookHelper::alphabetClassifySortWithDictionary(
    const ContactMap &contacts)
{
    QMap<QString, QList<LQContactEntry>> sections;
    const QList<LQContactEntry> sorted
        = sortDictionaryArrayWithPinyin(addConvertPinyinWithDictionary(contacts));
    // Each entry is a copy that can be changed and moved on. The list is already sorted, so every
    // section fills in order.
    for (LQContactEntry entry : sorted) {
        const QChar first = entry.pinyin.at(0);
        const bool letter = first >= QLatin1Char('A') && first <= QLatin1Char('Z');
        // Names that begin with a Chinese character keep their initials in capitals; for others a
        // pinyin of "TOM" becomes "Tom".
        if (letter && !isIdeographForCase(entry.name.at(0)))
            entry.pinyin = capitalized(entry.pinyin);
        sections[letter ? QString(first) : kOtherSection].append(std::move(entry));
    }
    return sections;
}

QList<LQContactSection> LQAddressBookHelper::alphabetClassifySortArrayWithDictionary(
    const ContactMap &contacts)
{
    const auto sections = alphabetClassifySortWithDictionary(contacts);
    QList<LQContactSection> ordered;
    ordered.reserve(sections.size());
    // QMap keeps its keys ascending: "#" comes first and goes last.
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        if (it.key() != kOtherSection)
            ordered.append({ .key = it.key(), .value = it.value() });
    }
    if (sections.contains(kOtherSection))
        ordered.append({ .key = kOtherSection, .value = sections.value(kOtherSection) });
    return ordered;
}

QString LQAddressBookHelper::capitalized(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QList<LQContactEntry> LQAddressBookHelper::convertCapitalizedPinyinWithArray(
    const QList<LQContactEntry> &entries)
{
    // The change is made on a copy, so the caller's list keeps its pinyin.
    QList<LQContactEntry> copies = entries;
    for (LQContactEntry &entry : copies)
        entry.pinyin = capitalized(entry.pinyin);
    return copies;
}

// A refusal does not lead here by itself: the requests only call fail, and the caller decides
// whether to open the settings.
void LQAddressBookHelper::openApplicationSettings()
{
    ui::Application &app = ui::Application::shared();
    app.openURL(ui::Application::settingsURL());
}
