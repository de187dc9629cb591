#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class StandinApi;
class StandinContext;
struct StandinHttpRequest;

// The rankings: one seed per board under data/boards/. A board's rows are its
// seeded "ranklist", or people of boards/people.json placed by "order" with
// "scores", derived up to "total"; each "myrank" user takes the row of that
// rank. Boards with a "pageSize" page by "page" and ask later pages for the
// "datakey" given with page 1.
class StandinBoards
{
public:
    static constexpr int kClosedCode = -7001;

    explicit StandinBoards(const StandinContext &context);
    void install(StandinApi &api);

    // While set every ranking answers kClosedCode.
    void setClosed(bool closed) { m_closed = closed; }

private:
    QVariantMap answer(const QString &board, const StandinHttpRequest &request) const;
    QVariantList rowsOf(const QVariantMap &seed) const;
    QVariantMap personRow(const QString &uid, int rank) const;

    QHash<QString, QVariantMap> m_boards; // seed name -> seed
    QVariantList m_people;
    bool m_closed = false;
};
