#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform
{

// The phone's address book, stood in by the JSON file of the "contacts-file"
// setting: a list of {"familyName", "givenName", "phones": [text]}. A value
// of this class is one reference to the book, fixed to the file and the data
// folder when it is made, so that it can be read on any thread; every read
// takes the file afresh and nothing is cached.
//
// Access is asked once: while not asked, a request is answered from the
// "contacts-answer" setting (yes or no) and the answer is remembered in the
// data folder ("contacts-access"); later requests answer from it. Answers come
// on the "address_book_queue" worker, never on the main thread.
class AddressBook
{
public:
    enum class Authorization { NotDetermined, Denied, Authorized };
    struct Person {
        QString familyName;
        QString givenName;
        QStringList phones; // in the book's order
    };
    using Answer = std::function<void(bool granted, const QString &error)>;
    // Runs an answer somewhere; the default is a worker of the address-book queue.
    using Dispatcher = std::function<void(std::function<void()> answer)>;

    AddressBook();

    Authorization authorizationStatus() const;
    // Asks (or answers from the remembered decision) and calls answer once.
    void requestAccess(Answer answer) const;
    // Everyone in the book, in file order; empty without access, without a
    // file or when the file is no list.
    std::vector<Person> allPeople() const;

    // Where answers run (tests answer on the main thread, as some platforms
    // do); an empty dispatcher restores the worker.
    static void setDispatcher(Dispatcher dispatcher);
    static constexpr auto kAccessFile = "contacts-access";

private:
    QString m_file;
    QString m_accessPath;
    QString m_answer;
};

} // namespace platform
