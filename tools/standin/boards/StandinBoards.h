#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class StandinApi;
struct StandinContext;
struct StandinHttpRequest;

// The rankings: one seed per board under data/boards/. A board's rows are its
// seeded "ranklist", or people of boards/people.json placed by "order" with
// "scores", derived up to "total"; each "myrank" user takes the row of that
// rank. Boards with a "pageSize" page by "page" and ask later pages for the
// "datakey" given with page 1 (unless "keyless"). A board may list each page
// "backwards", give the row after "tiedPlace" that place too and a "times"
// text in "timesUnit". A "nearOf" board answers the rows within "span" of
// the user's place on that board. "rank/guard.html" answers the board of
// "byUser" for its "user", -7002 for a user without one.
class StandinBoards
{
public:
    static constexpr int kClosedCode = -7001;
    static constexpr int kEmptyCode = -7002;

    explicit StandinBoards(const StandinContext &context);
    void install(StandinApi &api);

    // While set every ranking answers kClosedCode.
    void setClosed(bool closed) { m_closed = closed; }
    // Moves a user on a board (by its seed name); 0 leaves the user unranked.
    void setMyRank(const QString &board, const QString &uid, int rank);
    // Someone the boards show: a seeded person, or one of a board's derived
    // rows; none for anyone else.
    std::optional<QVariantMap> person(const QString &uid) const;

private:
    QVariantMap answer(const QString &board, const StandinHttpRequest &request) const;
    QVariantMap pageOf(
        const QString &board, const QVariantMap &seed, const StandinHttpRequest &request) const;
    QVariantMap near(const QVariantMap &seed, const StandinHttpRequest &request) const;
    QVariantMap guard(const StandinHttpRequest &request) const;
    QVariantList rowsOf(const QVariantMap &seed) const;
    QVariantMap personRow(const QString &uid, int rank) const;

    QHash<QString, QVariantMap> m_boards; // seed name -> seed
    QVariantList m_people;
    bool m_closed = false;
};
