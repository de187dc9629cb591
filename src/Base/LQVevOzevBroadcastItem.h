#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <climits>
#include <optional>

// One announcement of the sliding bar, read from a socket push ("4000") or a
// cycle record. Marks are "first-last" character ranges coloured by the
// colour of the same position; a bad mark, tips or user is skipped.
struct LQVevOzevBroadcastItem {
    struct Run {
        int first = 0;
        int last = 0;
        QColor color;
    };
    static constexpr int kNoPriority = INT_MAX;

    QString message;
    QString roomId;
    QString userName; // empty: the item named nobody
    QString msgid;
    QList<Run> runs;
    int priority = kNoPriority;
    bool hasInfo = false;

    // None for an item without content.
    static std::optional<LQVevOzevBroadcastItem> read(const QVariantMap &body);
};
