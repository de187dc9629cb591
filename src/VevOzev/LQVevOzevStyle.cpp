#include "LQVevOzevStyle.h"

#include "LQColor.h"
#include "LQLevelTable.h"
#include "Screen.h"

namespace LQVevOzevStyle {

qreal heightScale()
{
    return std::min<qreal>(1, ui::Screen::main().bounds().height() / kReferenceScreenHeight);
}

QColor nameColor(const QString &level)
{
    const auto entry = LQLevelTable::entryForLevel(level);
    if (!entry || entry->color.isEmpty())
        return kDefaultName;
    return LQColor::colorWithHex(entry->color);
}

} // namespace LQVevOzevStyle
