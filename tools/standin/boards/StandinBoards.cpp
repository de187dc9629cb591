/*
 * Serves the rankings from seeds that the constructor loads once into a map by board name. A
 * request goes from its route to answer(), which builds either a page of the board or the window
 * around one user, and both take their rows from rowsOf(). Rows are rebuilt for each request from
 * the seed in memory, so a rank moved by setMyRank() shows in the next answer. The guard board has
 * its own entry, since its user parameter picks the seed, but shares the paging.
 */
#include "StandinBoards.h"

#include "StandinApi.h"
#include "StandinContext.h"

#include <algorithm>

namespace
{

// Each path's board, chosen by the parameter that names a period.
struct BoardPath {
    const char *path;
    const char *param; // empty: one board
    const char *value; // the parameter's value that picks `alternative`
    const char *board;
    const char *alternative;
};

// The constructor loads the seeds named here and install() registers the paths, so a new ranking
// needs a row here and its seed file. A "nearOf" seed has to name a board loaded this way.
constexpr BoardPath kBoardPaths[] = {
    { "rank/online.html", "", "", "online", "" },
    { "rank/onlinenear.html", "", "", "onlinenear", "" },
    { "rank/see.html", "", "", "see", "" },
    { "rank/seenear.html", "", "", "seenear", "" },
    { "rank/rich.html", "", "", "rich", "" },
    { "rank/richweek.html", "lastweek", "1", "richweek", "richweek-last" },
    { "rank/dayrich.html", "day", "-1", "dayrich", "dayrich-yesterday" },
    { "rank/richnear.html", "", "", "richnear", "" },
    { "rank/charm.html", "", "", "charm", "" },
    { "rank/charmnear.html", "", "", "charmnear", "" },
    { "rank/daycharm.html", "", "", "daycharm", "" },
    { "rank/ytdcharm.html", "", "", "ytdcharm", "" },
    { "rank/charmweek.html", "lastweek", "1", "charmweek", "charmweek-last" },
    { "rank/followeek.html", "lastweek", "1", "followeek", "followeek-last" },
};

// A row past the seeded order gets this number plus its rank as uid: rank 25 is user 30025.
// person() relies on the same sum to recognise such users.
constexpr int kFirstDerivedUid = 30000;

QString derivedScore(const QVariantList &scores, int rank)
{
    // Ranks count from 1, list positions from 0.
    if (rank <= scores.size())
        return scores.at(rank - 1).toString();
    // Past the seeded scores each rank loses 37, down to 1 at the lowest. With three scores ending
    // in 500, rank 5 gets 500 - 37 * 2 = 426. Without scores, rank 1 starts at 100000 - 37 =
    // 99963.
    const qint64 last = scores.isEmpty() ? 100000 : scores.last().toString().toLongLong();
    return QString::number(std::max<qint64>(1, last - 37 * (rank - int(scores.size()))));
}

} // namespace

StandinBoards::StandinBoards(const StandinContext &context)
    : m_people(context.seed(QStringLiteral("boards/people.json")).value("people").toList())
{
    m_boards.insert(QStringLiteral("guard"), context.seed(QStringLiteral("boards/guard.json")));
    for (const BoardPath &path : kBoardPaths) {
        for (const char *name : { path.board, path.alternative }) {
            if (*name)
                m_boards.insert(QString::fromLatin1(name),
                    context.seed(QStringLiteral("boards/%1.json").arg(QLatin1String(name))));
        }
    }
}

void StandinBoards::install(StandinApi &api)
{
    for (const BoardPath &path : kBoardPaths) {
        // The handler keeps its own copy of the table row, whose pointers lead to string literals,
        // and calls back into this object, which must outlive the api's use of it.
        api.addHandler(
            QString::fromLatin1(path.path),
            [this, path](const StandinHttpRequest &r) {
                // A missing parameter reads as an empty string and so picks the main board, as
                // does any value but the listed one.
                const bool alternative = *path.param
                    && r.params.value(QString::fromLatin1(path.param)).toString()
                        == QLatin1String(path.value);
                return answer(QString::fromLatin1(alternative ? path.alternative : path.board), r);
            },
            StandinApi::Access::SignedIn);
    }
    api.addHandler(
        QStringLiteral("rank/guard.html"), [this](const StandinHttpRequest &r) { return guard(r); },
        StandinApi::Access::SignedIn);
}

void StandinBoards::setMyRank(const QString &board, const QString &uid, int rank)
{
    // An unknown board name adds an empty seed here instead of failing. The ranks are a copy, so
    // they have to be written back below.
    QVariantMap &seed = m_boards[board];
    QVariantMap ranks = seed.value("myrank").toMap();
    if (rank > 0)
        ranks.insert(uid, rank);
    else
        ranks.remove(uid);
    seed.insert("myrank", ranks);
}

QVariantMap StandinBoards::answer(const QString &board, const StandinHttpRequest &request) const
{
    if (m_closed)
        return StandinApi::failure(kClosedCode, QStringLiteral("榜单暂未开放"));
    const QVariantMap seed = m_boards.value(board);
    // A near board has no rows of its own, so it must branch off before the paging.
    if (seed.contains("nearOf"))
        return near(seed, request);
    QVariantMap reply = pageOf(board, seed, request);
    // A refused page carries no "myrank"; for an unranked user it is 0.
    if (reply.value("code").toInt() == 1) {
        const QString uid = request.params.value("uid").toString();
        reply.insert("myrank", seed.value("myrank").toMap().value(uid, 0).toInt());
    }
    return reply;
}

QVariantMap StandinBoards::pageOf(
    const QString &board, const QVariantMap &seed, const StandinHttpRequest &request) const
{
    const QVariantList rows = rowsOf(seed);
    const int pageSize = seed.value("pageSize").toInt();
    // A missing, zero or negative page counts as page 1.
    const int page = std::max(1, request.params.value("page").toInt());
    const QString dataKey = QStringLiteral("dk-%1").arg(board);
    QVariantMap reply { { "code", 1 }, { "msg", QString() } };
    if (pageSize > 0) {
        // The key is fixed per board, so the one from "richweek" is refused on "richweek-last".
        // Boards without a page size never ask for it.
        if (page > 1 && !seed.value("keyless").toBool()
            && request.params.value("datakey").toString() != dataKey)
            return StandinApi::failure(-1, QStringLiteral("datakey 无效"));
        // With 20 rows a page, page 3 starts at index 40. A page past the end is an empty list,
        // still with code 1.
        QVariantList shown = rows.mid((page - 1) * pageSize, pageSize);
        // Reversed after the cut: page 1 still holds the top ranks, only lowest first.
        if (seed.value("backwards").toBool())
            std::reverse(shown.begin(), shown.end());
        reply.insert("ranklist", shown);
        reply.insert("page", page);
    } else {
        reply.insert("ranklist", rows);
        reply.insert("page", 1);
    }
    reply.insert("datakey", dataKey);
    return reply;
}

// The rows around the user's place on the board the seed names, in order.
QVariantMap StandinBoards::near(const QVariantMap &seed, const StandinHttpRequest &request) const
{
    const QString board = seed.value("nearOf").toString();
    const QVariantMap of = m_boards.value(board);
    const QString uid = request.params.value("uid").toString();
    const int rank = of.value("myrank").toMap().value(uid, 0).toInt();
    const int span = seed.value("span", 3).toInt();
    QVariantList shown;
    if (rank > 0) {
        const QVariantList rows = rowsOf(of);
        // The window is cut off at the top of the board: with span 3, rank 10 shows ranks 7 to 13,
        // but rank 2 shows 1 to 5. An unranked user gets an empty list.
        const int from = std::max(1, rank - span);
        shown = rows.mid(from - 1, rank + span - from + 1);
    }
    // At least 1, as the page below divides by it. With 20 a page, rank 20 is on page 1 and rank
    // 21 on page 2. The key belongs to the named board, so paging can go on there.
    const int pageSize = std::max(1, of.value("pageSize", 20).toInt());
    return { { "code", 1 }, { "msg", QString() }, { "ranklist", shown }, { "myrank", rank },
        { "page", rank > 0 ? (rank - 1) / pageSize + 1 : 1 },
        { "datakey", QStringLiteral("dk-%1").arg(board) } };
}

QVariantMap StandinBoards::guard(const StandinHttpRequest &request) const
{
    if (m_closed)
        return StandinApi::failure(kClosedCode, QStringLiteral("榜单暂未开放"));
    const QVariantMap seed = m_boards.value(QStringLiteral("guard"));
    // A copy, so the defaults added below stay out of the stored seed.
    QVariantMap board
        = seed.value("byUser").toMap().value(request.params.value("user").toString()).toMap();
    if (board.isEmpty())
        return StandinApi::failure(kEmptyCode, QStringLiteral("暂无守护"));
    board.insert("keyless", true);
    if (!board.contains("pageSize"))
        board.insert("pageSize", seed.value("pageSize", 30));
    return pageOf(QStringLiteral("guard"), board, request);
}

QVariantList StandinBoards::rowsOf(const QVariantMap &seed) const
{
    // A seeded list is returned as it stands; "myrank" users are not placed into it.
    if (seed.contains("ranklist"))
        return seed.value("ranklist").toList();
    const QVariantList order = seed.value("order").toList();
    const QVariantList scores = seed.value("scores").toList();
    const QVariantMap myRanks = seed.value("myrank").toMap();
    // Without a "total" the board ends with its seeded order; a smaller total cuts that order
    // short.
    const int total = seed.value("total", int(order.size())).toInt();
    QVariantList rows;
    for (int rank = 1; rank <= total; ++rank) {
        QString uid = rank <= order.size() ? order.at(rank - 1).toString()
                                           : QString::number(kFirstDerivedUid + rank);
        // The ranked user replaces whoever held the place, and nobody else moves. If two users
        // have the same rank, the later uid in the map's key order gets the row.
        for (auto it = myRanks.cbegin(); it != myRanks.cend(); ++it) {
            if (it.value().toInt() == rank)
                uid = it.key();
        }
        QVariantMap row = personRow(uid, rank);
        row.insert("score", derivedScore(scores, rank));
        // Rank 1 gets 296, each further rank 4 less, and from rank 75 on it stays at 1.
        if (seed.contains("timesUnit"))
            row.insert("times",
                QString::number(std::max(1, 300 - 4 * rank)) + seed.value("timesUnit").toString());
        // Two users share a place: the row after it reads the same place.
        if (const int tied = seed.value("tiedPlace").toInt(); tied > 0 && rank == tied + 1)
            row.insert("rankId", tied);
        rows << row;
    }
    return rows;
}

std::optional<QVariantMap> StandinBoards::person(const QString &uid) const
{
    for (const QVariant &person : m_people)
        if (person.toMap().value("uid").toString() == uid)
            return person.toMap();
    // The largest "total" of the boards limits the made-up uids: with 50, those from 30001 to
    // 30050 exist. A uid that is no number reads as 0 and is turned away.
    int derived = 0;
    for (const QVariantMap &seed : m_boards)
        derived = std::max(derived, seed.value("total").toInt());
    const int n = uid.toInt();
    if (n <= kFirstDerivedUid || n > kFirstDerivedUid + derived)
        return std::nullopt;
    QVariantMap row = personRow(uid, 0);
    // The rank passed was only a filler, as a person looked up alone has no place.
    row.remove("rankId");
    return row;
}

// A seeded person, or one made up from the uid for derived rows.
QVariantMap StandinBoards::personRow(const QString &uid, int rank) const
{
    for (const QVariant &person : m_people) {
        QVariantMap row = person.toMap();
        if (row.value("uid").toString() == uid) {
            row.insert("rankId", rank);
            return row;
        }
    }
    // Everything follows from the uid, so the same user looks alike on each board: 30025 gets sex
    // 1, age 18 + 5 = 23 and level 1 + 25 = 26.
    const int n = uid.toInt();
    return { { "uid", uid }, { "rankId", rank }, { "nickname", QStringLiteral("观众%1").arg(uid) },
        { "face", QStringLiteral("face/%1.jpg").arg(uid) }, { "sex", QString::number(n % 2) },
        { "age", QString::number(18 + n % 20) }, { "level", QString::number(1 + n % 30) },
        { "lev", QString::number(1 + n % 30) } };
}
