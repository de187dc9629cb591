#pragma once

#include "AttributedString.h"
#include "LQModelIndex.h"

#include <QVariantMap>

#include <functional>

// What the announcement text needs besides the tip: the level table and the
// level icons already in the image cache.
struct LQMotorsTipContext {
    LQModelDict levels; // by level text ("12")
    std::function<ui::Image(const QString &iconKey)> cachedLevelIcon;
    // Asked for an icon that is not cached yet, so a later text finds it.
    std::function<void(const QString &iconKey)> missingLevelIcon;

    static LQMotorsTipContext current();
};

// The vehicle arrival's announcement from a room frame's "tips": "msg" in
// white, each "mark" range ("first-last", UTF-16, both included) in its
// "color"; a "#LV:n#" tag right behind a range becomes level n's icon and
// colours the range. The tip comes from the network: a "msg" that is not
// text counts as empty, a mark that does not parse, lies outside the text or
// has no colour is skipped, and no edit runs past the text's end.
class LQMotorsTipText
{
public:
    static constexpr qreal kFontPt = 16;
    static constexpr qreal kLevelIconWidthPt = 18;

    static ui::AttributedString attributedContentForTipDict(
        const QVariantMap &tip, const LQMotorsTipContext &context);
};
