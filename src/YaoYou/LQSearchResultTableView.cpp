/*
 * Lists the hits of a search in three fixed sections and turns a tap into navigation. The table is
 * its own data source and delegate: the screen fills the public arrays and the keyword, then calls
 * reloadData, and row counts, headers and cells are derived from those fields. A header exists
 * just where its section has rows.
 */
#include "LQSearchResultTableView.h"

#include "LQRouter.h"
#include "LQSearchHistoryTableView.h"
#include "LQSearchTableViewCell.h"

namespace
{
// The values are the section indexes, so they must stay within the three sections the header
// reports.
enum SearchSection { kSearchFriends = 0, kSearchRooms = 1, kSearchChats = 2 };
} // namespace

LQSearchResultTableView::LQSearchResultTableView(const QRectF &frame)
    : ui::TableView(frame, Style::Plain)
{
    setSeparatorStyle(SeparatorStyle::None);
    registerClass(LQSearchTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<LQSearchTableViewCell>(id); });
    setDataSource(this);
    setDelegate(this);
}

LQSearchResultTableView::~LQSearchResultTableView()
{
    // The data source and delegate bases are destroyed before the TableView base, which must not
    // be left pointing at them.
    setDataSource(nullptr);
    setDelegate(nullptr);
}

int LQSearchResultTableView::numberOfRowsInSection(ui::TableView &, int section)
{
    switch (section) {
    case kSearchFriends:
        return int(friendsArray.size());
    case kSearchChats:
        return int(chatHistoryArray.size());
    // The rooms section ends here, so vevOzevArray never yields a row.
    default:
        return 0;
    }
}

ui::TableViewCell::Ptr LQSearchResultTableView::cellForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    // The cast is unchecked; it relies on the factory registered under this id in the constructor.
    auto cell = std::static_pointer_cast<LQSearchTableViewCell>(
        dequeueReusableCell(LQSearchTableViewCell::kReuseId, path));
    // Must precede the model, because the model setters build the highlighted text at once.
    cell->setKeyword(keyword);
    if (path.section == kSearchFriends)
        cell->setFriendModel(friendsArray.value(path.row));
    else if (path.section == kSearchChats)
        cell->setChatModel(chatHistoryArray.value(path.row));
    return cell;
}

qreal LQSearchResultTableView::heightForHeaderInSection(ui::TableView &table, int section)
{
    return section != kSearchRooms && numberOfRowsInSection(table, section) > 0
        ? LQSearchHistoryTableView::kHeaderHeight
        : 0;
}

ui::View::Ptr LQSearchResultTableView::viewForHeaderInSection(ui::TableView &table, int section)
{
    // Rooms and empty sections leave here with height 0, so two titles are enough below.
    if (heightForHeaderInSection(table, section) <= 0)
        return nullptr;
    return LQSearchHistoryTableView::sectionHeader(
        section == kSearchFriends ? QStringLiteral("耀友") : QStringLiteral("聊天记录"),
        table.width());
}

void LQSearchResultTableView::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    deselectRowAtIndexPath(path, true);
    if (path.section == kSearchFriends) {
        if (const auto hit = friendsArray.value(path.row))
            LQRouter::openZone(hit->uid);
    } else if (path.section == kSearchChats) {
        // The chat is titled with the markname, or with the nickname when that is empty.
        if (const auto hit = chatHistoryArray.value(path.row))
            LQRouter::openChat(hit->uid, hit->markname.isEmpty() ? hit->nickname : hit->markname);
    }
    if (tapped)
        tapped();
}
