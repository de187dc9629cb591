#pragma once

#include "TextLayout.h"

#include <QCache>
#include <QString>

#include <functional>
#include <memory>

// Message texts laid out once per text, side and width, so a row that
// scrolls back into sight is drawn without being measured again. Bounded:
// the least recently used layouts go first. clear() when fonts or the
// emotion catalogue change.
class LQChatTextLayoutCache
{
public:
    using Layout = std::shared_ptr<const ui::TextLayout>;
    static constexpr int kCapacity = 4096;

    static LQChatTextLayoutCache &shared();

    static QString keyFor(const QString &text, int side, qreal width);
    // The cached layout, or the one make() lays out now (and keeps).
    Layout layoutFor(const QString &key, const std::function<ui::TextLayout()> &make);
    Layout find(const QString &key) const;
    void clear() { m_layouts.clear(); }
    // Layouts made so far: what a scroll must not add to.
    qint64 madeCount() const { return m_made; }

private:
    mutable QCache<QString, Layout> m_layouts { kCapacity };
    qint64 m_made = 0;
};
