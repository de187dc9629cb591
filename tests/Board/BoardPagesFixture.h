#pragma once

// The pushed board pages on a navigation stack of their own, over the
// stand-in as the seeded user 10001.
#include "BoardFixture.h"

#include "Button.h"
#include "LQMyRangeButton.h"
#include "LQRouter.h"
#include "NavigationController.h"
#include "TableView.h"

class BoardPagesTest : public BoardTest
{
protected:
    static constexpr qint64 kSlideMs = 700;

    void TearDown() override
    {
        nav.reset();
        LQRouter::reset();
        BoardTest::TearDown();
    }

    // Pushes the page on a new stack in the window.
    void push(const std::shared_ptr<ui::ViewController> &page)
    {
        nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        window->setRootViewController(nav);
        nav->pushViewController(page, false);
        window->layoutIfNeeded();
    }
    // A row out of sight is scrolled into it first; a list that cannot
    // scroll is left still, so the tap is no stop of a bounce.
    void tapRow(ui::TableView &table, int row)
    {
        const QRectF seen(table.contentOffset(), table.bounds().size());
        if (!seen.contains(table.rectForRowAtIndexPath({ 0, row }))) {
            table.scrollToRowAtIndexPath({ 0, row }, ui::TableView::ScrollPosition::Middle, false);
            advance(kSlideMs);
        }
        window->layoutIfNeeded();
        const QRectF rect
            = table.convertRectTo(table.rectForRowAtIndexPath({ 0, row }), window.get());
        window->tap(rect.center());
        advance(kSlideMs);
    }
    void tapBar(LQMyRangeButton &bar)
    {
        bar.button().sendActionsForControlEvents(ui::Control::TouchUpInside);
        advance(kSlideMs);
        window->layoutIfNeeded();
    }
    ui::ViewController *top() const { return nav->topViewController(); }

    std::shared_ptr<ui::NavigationController> nav;
};
