/*
 * Answers the paged lists of a personal space, fans and guarded users, and the ranking boards.
 * Fans come from seeded pages with newly gained ones put in front, and the fan count is taken from
 * those same pages so that both agree. Board rows are generated from a short list of people for
 * whatever range of places is asked. The handlers work on copies of the seed and store nothing
 * between requests.
 */
#include "StandinZoneLists.h"

#include "StandinApi.h"

#include <algorithm>

namespace
{
QVariantMap listsOk(QVariantMap reply)
{
    reply.insert("code", 1);
    reply.insert("msg", "");
    return reply;
}

QString listsParam(const StandinHttpRequest &request, const char *key)
{
    return request.params.value(QString::fromLatin1(key)).toString();
}

constexpr int kNearAbove = 5;
constexpr int kNearBelow = 4;
constexpr int kTopScore = 100000;
constexpr int kScoreStep = 1000;
constexpr qsizetype kFansPageSize = 20;
} // namespace

// Returns the fans as a list of pages. Without new fans the seeded pages go out unchanged;
// otherwise the lists are joined, new fans first, and cut again.
QVariantList StandinZoneLists::fanPages(
    const QVariantMap &seed, const QString &uid, const NewFans &newFans)
{
    const QVariantList seeded = seed.value("fans").toMap().value(uid).toList();
    const QVariantList fresh = newFans ? newFans(uid) : QVariantList();
    if (fresh.isEmpty())
        return seeded;
    QVariantList fans = fresh;
    for (const QVariant &page : seeded)
        fans += page.toList();
    // The first seeded page sets the page length. Two new fans before seeded pages of 3 and 2 make
    // seven, cut into 3, 3 and 1.
    const qsizetype size = seeded.isEmpty() ? kFansPageSize : seeded.first().toList().size();
    QVariantList pages;
    for (qsizetype from = 0; from < fans.size(); from += size)
        pages << QVariant(fans.mid(from, size));
    return pages;
}

// No value means that nothing is known about this user's fans, which differs from a seeded empty
// list, counted as 0.
std::optional<int> StandinZoneLists::fansCount(
    const QVariantMap &seed, const QString &uid, const NewFans &newFans)
{
    const QVariantList pages = fanPages(seed, uid, newFans);
    if (pages.isEmpty() && !seed.value("fans").toMap().contains(uid))
        return std::nullopt;
    int count = 0;
    for (const QVariant &page : pages)
        count += int(page.toList().size());
    return count;
}

// Pages count from 1, and lower numbers mean the first. A page past the end keeps its number but
// has no data: page 4 of 3 answers "page" 4, "totalpage" 3 and an empty list.
QVariantMap StandinZoneLists::page(const QVariantList &pages, int page)
{
    const int asked = std::max(page, 1);
    const int total = std::max(int(pages.size()), 1);
    return { { "data", asked <= pages.size() ? pages.at(asked - 1).toList() : QVariantList() },
        { "page", asked }, { "totalpage", total } };
}

QVariantList StandinZoneLists::boardRows(
    const QVariantMap &seed, int first, int last, const QString &uid, int myRank)
{
    const QVariantList people = seed.value("people").toList();
    QVariantList rows;
    // Places below 1 are skipped. The check for people also guards the modulo below against
    // dividing by zero.
    for (int place = std::max(first, 1); place <= last && !people.isEmpty(); ++place) {
        // People repeat in a cycle: with three of them, place 4 shows the first again.
        QVariantMap row = people.at((place - 1) % people.size()).toMap();
        if (place == myRank)
            row.insert("uid", uid);
        row.insert("rankId", QString::number(place));
        // Place 1 scores 99000 and place 99 scores 1000; from place 100 on the score stays at 1.
        row.insert("score", QString::number(std::max(kTopScore - place * kScoreStep, 1)));
        rows << row;
    }
    return rows;
}

void StandinZoneLists::install(StandinApi &api, const QVariantMap &seed, NewFans newFans)
{
    const auto add = [&api](const char *path, StandinApi::ReplyHandler handler) {
        api.addHandler(QString::fromLatin1(path), std::move(handler), StandinApi::Access::SignedIn);
    };
    add("zone/follow.html", [seed, newFans](const StandinHttpRequest &r) {
        const QVariantList pages = fanPages(seed, listsParam(r, "userid"), newFans);
        return listsOk(page(pages, listsParam(r, "page").toInt()));
    });
    add("zone/showGuards.html", [seed](const StandinHttpRequest &r) {
        const QVariantList pages
            = seed.value("guards").toMap().value(listsParam(r, "fid")).toList();
        if (pages.isEmpty())
            return StandinApi::failure(kGuardsNobody, QStringLiteral("TA还没有守护任何人"));
        return listsOk(page(pages, listsParam(r, "page").toInt()));
    });
    add("rank/exp.html", [seed](const StandinHttpRequest &r) {
        const QString uid = listsParam(r, "uid");
        QVariantMap reply = seed.value("places").toMap().value(uid).toMap();
        const int size = seed.value("boardPageSize").toInt();
        const int asked = std::max(listsParam(r, "page").toInt(), 1);
        // A place may name its own number of pages (0: a board without rows).
        const int pages = reply.value("pages", seed.value("boardPages")).toInt();
        reply.remove("pages");
        // The last place caps the rows. With 3 pages of 10, page 4 would start at 31, past 30, so
        // it has none.
        const int last = pages * size;
        const int first = (asked - 1) * size + 1;
        reply.insert("ranklist",
            boardRows(
                seed, first, std::min(first + size - 1, last), uid, reply.value("myrank").toInt()));
        reply.insert("page", QString::number(asked));
        return listsOk(reply);
    });
    add("rank/expnear.html", [seed](const StandinHttpRequest &r) {
        const QString uid = listsParam(r, "uid");
        const QString myRank
            = seed.value("places").toMap().value(uid).toMap().value("myrank").toString();
        const int place = myRank.toInt();
        // Place 8 gives places 3 to 12, while place 2 gives only 1 to 6. A user without a rank
        // parses as 0 and gets no rows.
        const QVariantList rows = place > 0
            ? boardRows(seed, place - kNearAbove, place + kNearBelow, uid, place)
            : QVariantList();
        return listsOk({ { "ranklist", rows }, { "myrank", myRank } });
    });
}
