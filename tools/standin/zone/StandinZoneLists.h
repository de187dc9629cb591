#pragma once

#include <QVariantMap>

#include <functional>
#include <optional>

class StandinApi;

// The paged lists of the personal spaces (zonelists.json), answered in place
// of the single pages of the spaces' own seed: fans over pages (page 0 is
// page 1), the guard lists (-7001 for a user who guards nobody) and the
// experience board with each signed-in user's own place, its pages and the
// rows around that place. The fans who followed in the run come first.
class StandinZoneLists
{
public:
    static constexpr int kGuardsNobody = -7001;

    // A user's fans of the run, newest first (user records).
    using NewFans = std::function<QVariantList(const QString &uid)>;

    static void install(StandinApi &api, const QVariantMap &seed, NewFans newFans);
    // How many fans the lists hold for the user; none when they have no list.
    static std::optional<int> fansCount(
        const QVariantMap &seed, const QString &uid, const NewFans &newFans);
    // The fans' pages: the run's fans, then the seeded ones, in pages of the seed's size.
    static QVariantList fanPages(
        const QVariantMap &seed, const QString &uid, const NewFans &newFans);
    // One page of rows counted from 1; page 0 is page 1.
    static QVariantMap page(const QVariantList &pages, int page);
    // The board's rows of places [first, last], the user's own row at myRank.
    static QVariantList boardRows(
        const QVariantMap &seed, int first, int last, const QString &uid, int myRank);
};
