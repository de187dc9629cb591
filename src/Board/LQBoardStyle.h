#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>

namespace ui
{
class Image;
class Label;
} // namespace ui
class LQLevelDataModel;

// What the boards share: the dark and grey texts, the row and podium sizes,
// the serif face of places and scores, and the level colour rule.
namespace LQBoardStyle
{

inline const QColor kDark(0x21, 0x22, 0x23);
inline const QColor kPlaceGrey(0xCC, 0xCC, 0xCC);
inline const QColor kScoreText(0x33, 0x33, 0x33);
inline const QColor kRise(0xFF, 0x66, 0x00);
inline const QColor kFallOrSame(0xC0, 0xC0, 0xD4);
constexpr qreal kRowHeight = 65;
constexpr qreal kHeaderHeight = 250;
inline const QString kHeadPlaceholder = QStringLiteral("icon_head_default");
inline const QString kPodiumPlaceholder = QStringLiteral("VevOzev_icon_mi");
inline const QString kFamilyPlaceholder = QStringLiteral("VevOzev_board_family_default");
inline const QString kNoRank = QStringLiteral("暂无");

QFont georgia(qreal size);
std::shared_ptr<ui::Label> label(const QFont &font, const QColor &color);
// A level's colour with white drawn as black; invalid for no entry.
QColor levelColor(const std::shared_ptr<LQLevelDataModel> &entry);
// A clear picture: level icons load without the house placeholder.
const ui::Image &clearPlaceholder();
// The change arrow of a family's place: up, unchanged or down.
QString familyArrow(int comrank);
// The size of the change as shown: none for no change.
QString familyChangeTitle(int comrank);

} // namespace LQBoardStyle
