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
        return first(rows, std::max<qsizetype>(0, kShownRowLimit - held));
    }
    // The rows of a reply to a request for `asked` of them: a list refreshed
    // whole asks for every row it shows, and keeps them all.
    static QVariantList shownOfPage(const QVariant &rows, qsizetype asked)
    {
        return first(rows, std::max<qsizetype>(kShownRowLimit, asked));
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

private:
    static QVariantList first(const QVariant &rows, qsizetype count)
    {
        const QVariantList all = rows.toList();
        return all.size() <= count ? all : all.mid(0, count);
    }
};
