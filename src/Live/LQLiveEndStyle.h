#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVariant>

namespace ui
{
class Button;
class Label;
} // namespace ui

// The look both end-of-live views share.
namespace LQLiveEndStyle
{

inline const QColor kDim(0, 0, 0, 110);
inline const QColor kAccent(0xF9, 0xC2, 0x0A);
inline constexpr qreal kWideButtonWidthPt = 200;
inline constexpr qreal kWideButtonHeightPt = 40;

void styleTitle(ui::Label &label, const QString &text);
void styleCaption(ui::Label &label, const QString &text);
void styleValue(ui::Label &label);
void styleWideButton(ui::Button &button, const QString &title);
void placeWideButton(ui::Button &button, const QRectF &bounds, qreal top);
// A reply's number as decimal text; a text stays as it is, nothing is empty.
QString numberText(const QVariant &value);

} // namespace LQLiveEndStyle
