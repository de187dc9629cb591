/*
 * Offers the people listed in a JSON file, once access to them has been granted. The decision is
 * kept as a word in a second file: requestAccess() makes and stores it when there is none, and
 * authorizationStatus() reads it back on each call. allPeople() never asks by itself; without a
 * stored grant it returns an empty list. Requests run as jobs through dispatch(), on a named work
 * queue or on a dispatcher set in its place.
 */
#include "AddressBook.h"

#include "PrivateFiles.h"
#include "Settings.h"
#include "WorkQueue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>

namespace platform
{

namespace
{

constexpr auto kAllowed = "allowed";
constexpr auto kRefused = "refused";

QMutex &dispatcherMutex()
{
    static QMutex mutex;
    return mutex;
}

AddressBook::Dispatcher &dispatcher()
{
    static AddressBook::Dispatcher current;
    return current;
}

void dispatch(std::function<void()> answer)
{
    AddressBook::Dispatcher chosen;
    {
        // Only the copy is made under the lock. The dispatcher runs outside it, so it may call
        // setDispatcher() without a deadlock.
        QMutexLocker lock(&dispatcherMutex());
        chosen = dispatcher();
    }
    if (chosen) {
        chosen(std::move(answer));
        return;
    }
    ui::WorkQueue::named(QStringLiteral("address_book_queue")).runThen(std::move(answer), [] {});
}

// True only when the decision is fully written; until commit() succeeds, an earlier file stays as
// it was.
bool remember(const QString &path, bool granted)
{
    if (!PrivateFiles::prepareFile(path))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(granted ? kAllowed : kRefused) > 0
        && file.commit();
}

} // namespace

AddressBook::AddressBook()
    : m_file(Settings::shared().value("contacts-file"))
    , m_accessPath(Settings::shared().dataDir() + QLatin1Char('/') + QLatin1String(kAccessFile))
    , m_answer(Settings::shared().value("contacts-answer"))
{
}

// A missing file or an unknown word counts as not determined. Surrounding whitespace is ignored,
// so "allowed" with a line break still grants.
AddressBook::Authorization AddressBook::authorizationStatus() const
{
    QFile file(m_accessPath);
    if (!file.open(QIODevice::ReadOnly))
        return Authorization::NotDetermined;
    const QByteArray decision = file.readAll().trimmed();
    if (decision == kAllowed)
        return Authorization::Authorized;
    if (decision == kRefused)
        return Authorization::Denied;
    return Authorization::NotDetermined;
}

void AddressBook::requestAccess(Answer answer) const
{
    // The job works on a copy, as this object may be gone by the time it runs.
    const AddressBook book = *this;
    dispatch([book, answer = std::move(answer)] {
        // Read inside the job, so a decision stored since the request was made is respected.
        Authorization status = book.authorizationStatus();
        if (status == Authorization::NotDetermined) {
            // Only the exact setting "no" refuses; an empty setting grants.
            const bool grants = book.m_answer != QLatin1String("no");
            status = grants ? Authorization::Authorized : Authorization::Denied;
            // A decision that cannot be kept is asked again next time.
            remember(book.m_accessPath, grants);
        }
        // The decision is stored even when the caller passed no answer function. The answer runs
        // wherever the dispatcher runs the job.
        if (answer) {
            const bool granted = status == Authorization::Authorized;
            answer(granted,
                granted ? QString() : QStringLiteral("access to the contacts was refused"));
        }
    });
}

std::vector<AddressBook::Person> AddressBook::allPeople() const
{
    std::vector<Person> people;
    if (authorizationStatus() != Authorization::Authorized || m_file.isEmpty())
        return people;
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return people;
    // Text that is not a JSON array gives an empty list.
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
    people.reserve(size_t(list.size()));
    for (const QJsonValue &entry : list) {
        // An entry that is not an object still yields a person, with empty names and no phones.
        const QJsonObject object = entry.toObject();
        Person person { .familyName = object.value("familyName").toString(),
            .givenName = object.value("givenName").toString(),
            .phones = {} };
        for (const QJsonValue &phone : object.value("phones").toArray()) {
            if (phone.isString())
                person.phones << phone.toString();
        }
        people.push_back(std::move(person));
    }
    return people;
}

void AddressBook::setDispatcher(Dispatcher chosen)
{
    QMutexLocker lock(&dispatcherMutex());
    dispatcher() = std::move(chosen);
}

} // namespace platform
