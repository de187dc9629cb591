#pragma once

#include "Snapshot.h"
#include "TableView.h"
#include "Window.h"

namespace lqtest
{

// Scrolls a table to its end and back in 40-point steps, drawing the window
// at each step, and hands every cell on screen to check: what a person
// flicking through a list makes the rows do.
template <typename CheckCell>
void scrollDownAndBack(ui::TableView &table, ui::Window &window, CheckCell &&check)
{
    for (const qreal step : { 40.0, -40.0 }) {
        for (qreal y = step > 0 ? 0 : table.maximumContentOffset().y();
             y >= 0 && y <= table.maximumContentOffset().y(); y += step) {
            table.setContentOffset({ 0, y });
            window.layoutIfNeeded();
            ui::snapshot(window, 2);
            for (const auto &cell : table.visibleCells())
                check(*cell);
        }
    }
}

} // namespace lqtest
