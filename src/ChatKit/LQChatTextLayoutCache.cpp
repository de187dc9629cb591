/*
 * Lays out a text on its first request and hands back the same shared layout while it stays in a
 * bounded cache.
 */
#include "LQChatTextLayoutCache.h"

LQChatTextLayoutCache &LQChatTextLayoutCache::shared()
{
    static LQChatTextLayoutCache cache;
    return cache;
}

QString LQChatTextLayoutCache::keyFor(const QString &text, int side, qreal width)
{
    // The text goes last, so separators inside it cannot blur the numbers: side 1, width 200,
    // "a|b" gives "1|200|a|b".
    return QStringLiteral("%1|%2|").arg(side).arg(width) + text;
}

LQChatTextLayoutCache::Layout LQChatTextLayoutCache::find(const QString &key) const
{
    const Layout *found = m_layouts.object(key);
    return found ? *found : nullptr;
}

LQChatTextLayoutCache::Layout LQChatTextLayoutCache::layoutFor(
    const QString &key, const std::function<ui::TextLayout()> &make)
{
    if (Layout found = find(key))
        return found;
    auto made = std::make_shared<const ui::TextLayout>(make());
    ++m_made;
    m_layouts.insert(key, new Layout(made));
    return made;
}
