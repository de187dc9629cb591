/*
 * Holds the helpers the lists share for row scaling, label building and level colours.
 */
#include "LQVevOzevStyle.h"

#include "Font.h"
#include "LQColor.h"
#include "LQLevelTable.h"
#include "Label.h"
#include "Screen.h"

namespace LQVevOzevStyle
{

qreal heightScale()
{
    // Capped at 1, so taller screens do not enlarge rows: a height of 568 gives 568 / 667, about
    // 0.85.
    return std::min<qreal>(1, ui::Screen::main().bounds().height() / kReferenceScreenHeight);
}

std::shared_ptr<ui::Label> label(qreal size, const QColor &color, const QString &family)
{
    auto l = std::make_shared<ui::Label>();
    l->setFont(family.isEmpty() ? ui::Font::system(size) : ui::Font::named(family, size));
    l->setTextColor(color);
    return l;
}

QColor nameColor(const QString &level)
{
    const auto entry = LQLevelTable::entryForLevel(level);
    // An entry with an empty colour counts as no entry.
    if (!entry || entry->color.isEmpty())
        return kDefaultName;
    return LQColor::colorWithHex(entry->color);
}

} // namespace LQVevOzevStyle
