#pragma once

#include "AttributedString.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>

namespace ui
{
class Button;
class Image;
class Label;
class View;
} // namespace ui

// What the family views share: colours, the host text, the place-change
// button and the stretching picture header of their lists.
namespace LQFamilyStyle
{

inline const QColor kHairline(0xE6, 0xDF, 0xCA);
inline const QColor kHeadHostPrefix(0x85, 0x81, 0x75);
inline const QColor kPale(0xC0, 0xC0, 0xD4);
inline const QColor kRise(0xFF, 0x66, 0x00);
inline const QColor kPlaceGrey(0xCC, 0xCC, 0xCC);
inline const QColor kSeparator(0xDD, 0xDD, 0xDD);
inline const QColor kLevelBadge(0xFD, 0xD0, 0x61);
inline const QString kFamilyPlaceholder = QStringLiteral("VevOzev_board_family_default");
inline const QString kHeadPlaceholder = QStringLiteral("icon_head_default");
constexpr qreal kHeaderHeight = 220;
constexpr qreal kRowHeight = 65;
constexpr qreal kHostFontPt = 12;

QFont georgia(qreal size);
// A row's place: centred grey serif that shrinks to half its size to fit.
std::shared_ptr<ui::Label> placeLabel(qreal size);
// A clear picture: level icons load without the house placeholder.
const ui::Image &clearImage();
// The level table's colour text of a level, empty when it has none.
QString levelColorText(const QString &level);
// "族长:" in the prefix colour, then the nickname in the level colour, or in
// the pale colour when there is none or it is white.
ui::AttributedString hostText(
    const QString &nickname, const QString &colorText, const QColor &prefixColor);
// The change of place: arrow up (orange count), down (pale count) or
// unchanged (no count); the button is fitted to it.
void showPlaceChange(ui::Button &button, const QString &comrank);
// A list's picture header follows the list's offset y: pulled down up to 250
// points it grows by 1 + pull / 100, scrolled up to 250 points it drifts down
// by 0.3 of the offset, beyond that it keeps its last transform.
void stretchHeader(ui::View &header, qreal y);

} // namespace LQFamilyStyle
