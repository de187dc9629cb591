#pragma once

#include "IndexPath.h"

#include <QColor>
#include <QString>

#include <functional>

namespace ui
{

// One button revealed when a row is swiped to the left.
struct TableViewRowAction {
    enum class Style { Destructive, Normal };
    using Handler = std::function<void(const TableViewRowAction &, const IndexPath &)>;

    Style style = Style::Destructive;
    QString title;
    QColor backgroundColor; // invalid: red for destructive, grey otherwise
    Handler handler;

    QColor effectiveBackgroundColor() const
    {
        if (backgroundColor.isValid())
            return backgroundColor;
        return style == Style::Destructive ? QColor(0xFF, 0x3B, 0x30) : QColor(0xC7, 0xC7, 0xCC);
    }
};

} // namespace ui
