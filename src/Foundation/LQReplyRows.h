#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <optional>

// A list filled from one reply keeps at most what a person scrolls through:
// a reply of 50,000 rows would otherwise be built, kept and measured whole.
class LQReplyRows
{
public:
    static constexpr int kShownRowLimit = 1000;

    // The reply's first rows, up to the room left in a list already holding `held`.
    static QVariantList shown(const QVariant &rows, qsizetype held = 0)
    {
        const QVariantList all = rows.toList();
        const qsizetype room = std::max<qsizetype>(0, kShownRowLimit - held);
        return all.size() <= room ? all : all.mid(0, room);
    }
    // The reply as it is kept for the next start: its list no longer than shown.
    static QVariantMap shownReply(QVariantMap reply, const QString &listKey)
    {
        if (reply.contains(listKey))
            reply.insert(listKey, shown(reply.value(listKey)));
        return reply;
    }
    // A kept reply's text read back as shownReply() gives it: rows past the
    // shown ones are never made into variants. Nothing for text that is no
    // JSON object. The text is let go once read, before the rows are made.
    static std::optional<QVariantMap> shownReplyOfText(QString json, const QString &listKey);
};
