// The contacts screen's sectioned request for a book of 5,000 contacts (read,
// numbers, initials, order, sections) against reading the same file alone.
#include "AddressBook.h"
#include "BenchRatio.h"
#include "LQAddressBookHelper.h"
#include "Settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace
{

constexpr int kContacts = 5000;

// Names and numbers in the shapes a phone's book holds.
bool writeBook(const QString &path)
{
    // Names are picked character by character, so the last two characters here serve as separate
    // family names. Contact 25 gets 赵 (25 % 22 = 3) and the given name 敏军 (25 / 7 = 3 and 25 / 3 =
    // 8).
    const QString family = QStringLiteral("张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗欧阳");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华");
    const QStringList latin { "Smith", "Amy", "John", "Kate", "Bob" };
    const QStringList shapes { "1%1", "+86 1%1", "+86-1%1", "(010)%1", "0086 1%1" };
    QJsonArray people;
    for (int i = 0; i < kContacts; ++i) {
        // The sum keeps ten digits, from 3800000000 to 3839587081 for the last contact, so
        // right(10) cuts nothing. The step of 7919 makes the numbers distinct, and the LL literals
        // are needed because the values exceed a 32-bit int.
        const QString digits = QString::number(3800000000LL + i * 7919LL).right(10);
        const bool western = i % 10 == 0;
        people.append(QJsonObject {
            { "familyName",
                western ? latin.at(i % latin.size()) : QString(family.at(i % family.size())) },
            { "givenName",
                western
                    ? QString()
                    : QString(given.at(i / 7 % given.size())) + given.at(i / 3 % given.size()) },
            { "phones", QJsonArray { shapes.at(i % shapes.size()).arg(digits) } } });
    }
    QFile file(path);
    // The write is tried only on an opened file. The file object flushes and closes on leaving
    // scope, before the caller goes on.
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(people).toJson()) > 0;
}

void BM_SectionedContacts(benchmark::State &state)
{
    const platform::AddressBook book;
    qsizetype sections = 0;
    for (auto _ : state) {
        // Reading and sectioning are timed together, and so is freeing the result at the end of
        // the iteration.
        const auto result = LQAddressBookHelper::alphabetClassifySortArrayWithDictionary(
            LQAddressBookHelper::getAddressBookDictionary(book));
        sections = result.size();
        benchmark::DoNotOptimize(sections);
    }
    state.counters["sections"] = double(sections);
}

void BM_ReadBookAlone(benchmark::State &state)
{
    const platform::AddressBook book;
    for (auto _ : state) {
        auto people = book.allPeople();
        benchmark::DoNotOptimize(people.data());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    auto &settings = platform::Settings::shared();
    settings.set("data-dir", dir.path());
    // This path must stay the one given to writeBook below, or the benchmarks would read another
    // file than the one filled.
    settings.set("contacts-file", dir.path() + "/contacts.json");
    if (!writeBook(dir.path() + "/contacts.json"))
        std::fprintf(stderr, "cannot write the bench book\n");
    QFile access(dir.path() + "/" + platform::AddressBook::kAccessFile);
    if (!access.open(QIODevice::WriteOnly) || access.write("allowed") <= 0)
        std::fprintf(stderr, "cannot allow the bench book\n");
    // The few bytes written may still sit in the QFile buffer, and the object lives until main
    // returns, so it is closed here to put the word on disk before the benchmarks run.
    access.close();
    benchmark::RegisterBenchmark("BM_SectionedContacts/5000", BM_SectionedContacts)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark("BM_ReadBookAlone/5000", BM_ReadBookAlone)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    return bench::runBenchmarks(argc, argv,
        { { .label = "sectioned contacts request / reading the book alone (5,000 contacts)",
            .measured = "SectionedContacts",
            .baseline = "ReadBookAlone",
            .target = bench::atMost(3) } });
}
