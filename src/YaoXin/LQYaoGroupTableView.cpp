#include "LQYaoGroupTableView.h"

#include "LQYaoGroupTableViewCell.h"
#include "LQYaoXinStyle.h"

LQYaoGroupTableView::LQYaoGroupTableView(const QRectF &frame)
    : ui::TableView(frame, Style::Plain)
{
    setDataSource(this);
    setDelegate(this);
    setShowsVerticalScrollIndicator(false);
    setBackgroundColor(LQYaoXinStyle::kListBackground);
    setSeparatorStyle(SeparatorStyle::None);
    registerClass<LQYaoGroupTableViewCell>(kCellIdentifier);
}

ui::TableViewCell::Ptr LQYaoGroupTableView::cellForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    return dequeueReusableCell(kCellIdentifier, path);
}

qreal LQYaoGroupTableView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQYaoXinStyle::kConversationRowHeight;
}

void LQYaoGroupTableView::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    deselectRowAtIndexPath(path, true);
}
