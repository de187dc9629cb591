/*
 * Finds the list's empty view by its tag, so no state is kept between calls and repeated calls add
 * at most one. A view already there keeps its earlier text.
 */
#include "LQRoomListEmptyView.h"

#include "LQEmptyView.h"
#include "LQVevOzevStyle.h"
#include "Label.h"
#include "Screen.h"

namespace
{
// The tab bar and the segment bar stand below and above a list.
constexpr qreal kBarsHeight = 158;
} // namespace

LQEmptyView *LQRoomListEmptyView::update(ui::View &list, bool hasRooms, const QString &text)
{
    ui::View *current = list.viewWithTag(kTag);
    if (hasRooms) {
        if (current)
            current->removeFromSuperview();
        return nullptr;
    }
    if (current)
        return nullptr;
    const QRectF screen = ui::Screen::main().bounds();
    auto empty = std::make_shared<LQEmptyView>(
        QRectF(0, 0, screen.width(), screen.height() - kBarsHeight));
    empty->setBackgroundColor(LQVevOzevStyle::kListBackground);
    empty->setTag(kTag);
    if (!text.isEmpty())
        empty->contentLabel->setText(text);
    list.addSubview(empty);
    // The pointer does not own the view; it is good only while the view stays alive in the list.
    return empty.get();
}
