#pragma once

#include <QColor>

namespace ui
{
class Button;
class View;
} // namespace ui

// The "开始即同意直播管理条例" link of the start sheets and the page it opens.
namespace LQLiveRulesLink
{

// "开始即同意" white, "直播管理条例" in linkColor and underlined.
void styleButton(ui::Button &button, const QColor &linkColor);
// Pushes the live-management rules page on the navigation of the screen that owns `from`.
void open(ui::View &from);

} // namespace LQLiveRulesLink
