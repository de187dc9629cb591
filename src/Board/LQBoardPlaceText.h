#pragma once

#include "AttributedString.h"

#include <QColor>

// The place texts of the board pages: "TOP" and a serif digit for the first
// places, and the font scale of short screens.
namespace LQBoardPlaceText
{

inline const QColor kTopColor(0x21, 0x22, 0x23);

// The smaller of 1 and the screen's height over 667, plus 0.05.
qreal scale();
// prefix in the system font of prefixSize, the rest in Georgia of
// digitSize, all in the dark colour.
ui::AttributedString top(
    const QString &prefix, const QString &place, qreal prefixSize, qreal digitSize);

} // namespace LQBoardPlaceText
