#pragma once

#include <QColor>
#include <QSizeF>

// What the live room's sheets share: the start, authorization, protocol and
// end sheets are compiled side by side, so their common sizes live here once.
namespace LQLiveSheetStyle
{

inline const QColor kAccent(0xF9, 0xC2, 0x0A);
inline constexpr QSizeF kCloseSize { 40, 40 };
inline constexpr qreal kShareSidePt = 40;

} // namespace LQLiveSheetStyle
