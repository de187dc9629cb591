#pragma once

#include <QColor>
#include <QString>

#include <memory>

namespace ui
{
class Label;
}

// What the rooms home's lists share: colours, the card and row heights at
// 667 points of screen height, and the live mark's pictures.
namespace LQVevOzevStyle
{

inline const QColor kListBackground(0xF4, 0xF4, 0xF4);
inline const QColor kGreyText(0xAA, 0xAA, 0xAA);
inline const QColor kDefaultName(0x21, 0x22, 0x23);
inline const QColor kHeat(0xF9, 0xC2, 0x0A);
inline const QColor kSelectedTitle(0xF9, 0xC2, 0x0A);
constexpr qreal kCardHeight = 430;
constexpr qreal kRowHeight = 124;
constexpr qreal kReferenceScreenHeight = 667;
inline const QString kLiveOn = QStringLiteral("VevOzev_icon_live_on");
inline const QString kLiveOff = QStringLiteral("VevOzev_icon_live_off");
inline const QString kHeadPlaceholder = QStringLiteral("icon_head_default");
inline const QString kRoomPlaceholder = QStringLiteral("icon_vevozev_default");

// Row heights shrink on screens shorter than the reference.
qreal heightScale();
// A label of the lists in the system face at a size in points (a named
// family falls back to the system face where it is missing).
std::shared_ptr<ui::Label> label(qreal size, const QColor &color, const QString &family = {});
// The name colour of a level, or the default for a level without a table entry.
QColor nameColor(const QString &level);

} // namespace LQVevOzevStyle
