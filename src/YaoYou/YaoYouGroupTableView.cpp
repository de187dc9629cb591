/*
 * Shows friends in four folding sections under a header strip, with a group chooser that can open
 * beneath a friend. Loads end in loaded, which keeps the delivered groups in m_setArray and fills
 * m_sections, the working lists the rows come from. The chooser is an extra entry in a working
 * list, so opening or closing it changes the list first and then tells the table. Folding a
 * section, tapping a row and opening the remark editor all close it through removeSelectData.
 */
#include "YaoYouGroupTableView.h"

#include "GroupSetTableViewCell.h"
#include "LQFriendsApplyViewController.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "LQYaoYouCacheOperate.h"
#include "LQYaoYouStyle.h"
#include "LQYaoYouTableHeaderView.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "YaoYouSetSectionHeaderView.h"
#include "YaoYouTableViewCell.h"

namespace
{
// Button indexes that a friend cell passes to buttonClickBlock.
constexpr int kChooseGroup = 0;
constexpr int kRemark = 1;
} // namespace

YaoYouGroupTableView::YaoYouGroupTableView(const QRectF &frame)
    : ui::TableView(frame, Style::Plain)
{
    setBounces(true);
    setSeparatorStyle(SeparatorStyle::None);
    setBackgroundColor(LQYaoYouStyle::kListBackground);
    setShowsVerticalScrollIndicator(false);
    setTableFooterView(std::make_shared<ui::View>());
    // Both header steps must come before the data source is set, since the row count writes into
    // the section headers.
    setupHeader();
    setupSectionHeaders();
    setDataSource(this);
    setDelegate(this);
    registerClass(YaoYouTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<YaoYouTableViewCell>(id); });
    registerClass(GroupSetTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<GroupSetTableViewCell>(id); });
    initDataFromMemory();
    LQNotificationCenter::addNotificationWithObserver(
        this, QStringLiteral("YaoYouRefresh"), [this](const LQNotification &) { yaoYouRefresh(); });
    // This notice leads to a re-read from memory, while "YaoYouRefresh" above goes to the server.
    LQNotificationCenter::addNotificationWithObserver(this, QStringLiteral("FriendInfosUpdate"),
        [this](const LQNotification &) { initDataFromMemory(); });
}

YaoYouGroupTableView::~YaoYouGroupTableView()
{
    // Ending the guard stops pending load and edit answers; the observers hold a bare this and are
    // removed separately.
    m_guard.end();
    LQNotificationCenter::removeNotificationWithObserver(this);
}

void YaoYouGroupTableView::setupHeader()
{
    const QRectF strip(
        0, 0, ui::Screen::main().bounds().width(), LQYaoYouStyle::kTableHeaderHeight);
    m_headerContainer = std::make_shared<ui::View>(strip);
    m_headerContainer->setBackgroundColor(LQYaoYouStyle::kListBackground);
    m_headerStrip = std::make_shared<LQYaoYouTableHeaderView>(strip);
    m_headerStrip->headerClickBlock = [this](int tag) { openHeaderEntry(tag); };
    m_headerContainer->addSubview(m_headerStrip);
    setTableHeaderView(m_headerContainer);
}

void YaoYouGroupTableView::setupSectionHeaders()
{
    const QRectF frame(
        0, 0, ui::Screen::main().bounds().width(), LQYaoYouStyle::kSectionHeaderHeight);
    for (int section = 0; section < int(m_headers.size()); ++section) {
        auto header = std::make_shared<YaoYouSetSectionHeaderView>(frame);
        header->initSectionHeaderwithSectionType(section);
        header->sectionHeaderClick = [this, section] { sectionTapped(section); };
        m_headers.at(size_t(section)) = header;
    }
}

void YaoYouGroupTableView::openHeaderEntry(int tag)
{
    switch (tag) {
    case 1:
        LQRouter::openAddFriend();
        break;
    case 2:
        // The push needs a navigation controller above this view; without one the tap does
        // nothing.
        if (auto *owner = owningController<ui::ViewController>()) {
            if (ui::NavigationController *nav = owner->navigationController())
                nav->pushViewController(std::make_shared<LQFriendsApplyViewController>(), true);
        }
        break;
    case 3:
        LQRouter::openContacts();
        break;
    default:
        break;
    }
}

void YaoYouGroupTableView::initDataFrom(quint32 level)
{
    LQYaoYouStyle::loadGroupList(
        level, m_guard.token(), [this](const LQFriendSetList &sets) { loaded(sets); });
}

void YaoYouGroupTableView::loaded(const LQFriendSetList &sets)
{
    m_setArray = sets;
    // Sections past the delivered groups are emptied, so no rows of an earlier load stay behind.
    for (size_t i = 0; i < m_sections.size(); ++i)
        m_sections[i] = int(i) < sets.size() ? sets.at(int(i))->friends : LQFriendInfosList {};
    // The rebuilt lists hold no chooser, so none is open any more.
    m_selectIndexPath.reset();
    reloadData();
}

// The label counts m_setArray, which never holds the chooser, while the rows come from m_sections,
// which may. Five friends with the chooser open give "5" and 6 rows; a folded section gives 0 rows
// and keeps its count.
int YaoYouGroupTableView::numberOfRowsInSection(ui::TableView &, int section)
{
    if (m_setArray.isEmpty())
        return 0;
    const qsizetype members
        = section < m_setArray.size() ? m_setArray.at(section)->friends.size() : 0;
    m_headers.at(size_t(section))->friendCountLabel()->setText(QString::number(members));
    return m_headers.at(size_t(section))->isStrentch() ? int(m_sections.at(size_t(section)).size())
                                                       : 0;
}

qreal YaoYouGroupTableView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    // The marker test must match the one in cellForRowAtIndexPath, or the chooser would get a
    // friend's height.
    const LQFriendInfosPtr model = modelAt(path);
    return model && isMarker(*model) ? LQYaoYouStyle::kChooserRowHeight
                                     : LQYaoYouStyle::kFriendRowHeight;
}

qreal YaoYouGroupTableView::heightForHeaderInSection(ui::TableView &, int)
{
    return LQYaoYouStyle::kSectionHeaderHeight;
}

ui::View::Ptr YaoYouGroupTableView::viewForHeaderInSection(ui::TableView &, int section)
{
    return section >= 0 && section < int(m_headers.size()) ? m_headers.at(size_t(section))
                                                           : nullptr;
}

// Returns null for a path outside the lists, so callers may ask for a neighbouring row without
// checking first.
LQFriendInfosPtr YaoYouGroupTableView::modelAt(const ui::IndexPath &path) const
{
    if (path.section < 0 || path.section >= int(m_sections.size()))
        return nullptr;
    const LQFriendInfosList &list = m_sections.at(size_t(path.section));
    return path.row >= 0 && path.row < list.size() ? list.at(path.row) : nullptr;
}

ui::TableViewCell::Ptr YaoYouGroupTableView::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    const LQFriendInfosPtr model = modelAt(path);
    if (model && isMarker(*model)) {
        auto cell = std::static_pointer_cast<GroupSetTableViewCell>(
            table.dequeueReusableCell(GroupSetTableViewCell::kReuseId, path));
        // The chooser sits directly below its friend, so a marker in row 3 serves row 2. The uid
        // is captured by value, so the callback doesn't depend on rows that move later.
        const LQFriendInfosPtr served = modelAt({ path.section, path.row - 1 });
        const QString fid = served ? served->uid : QString();
        cell->groupSetBlock = [this, fid](int index) { changeGroup(fid, index); };
        return cell;
    }
    auto cell = std::static_pointer_cast<YaoYouTableViewCell>(
        table.dequeueReusableCell(YaoYouTableViewCell::kReuseId, path));
    cell->setModel(model);
    // openChooser refuses while a chooser is open, so a swipe closes the old one before its
    // buttons can be used.
    cell->swipeWillBeginBlock = [this](LQBaseTableViewCell &) {
        if (m_selectIndexPath)
            removeSelectData();
    };
    cell->buttonClickBlock = [this](LQBaseTableViewCell &tapped, int index) {
        const auto *row = dynamic_cast<YaoYouTableViewCell *>(&tapped);
        // The position is looked up at the time of the tap. The path this cell was made for may be
        // stale, as opening or closing a chooser shifts the rows below it.
        const std::optional<ui::IndexPath> at = indexPathForCell(tapped);
        if (!row || !at)
            return;
        if (index == kChooseGroup)
            openChooser(*at);
        else if (index == kRemark)
            openRemark(row->model());
    };
    return cell;
}

// Opens at most one chooser. For a friend in row 2 the marker goes to index 3, first in the list
// and then in the table, because the table's row count must already include it. m_selectIndexPath
// keeps the friend's path, not the marker's.
void YaoYouGroupTableView::openChooser(const ui::IndexPath &path)
{
    if (m_selectIndexPath)
        return;
    auto marker = std::make_shared<LQFriendInfosTableModel>();
    marker->uid = kMarkerUid;
    m_sections.at(size_t(path.section)).insert(path.row + 1, marker);
    insertRows({ { path.section, path.row + 1 } }, RowAnimation::Fade);
    m_selectIndexPath = path;
}

// Pushes the remark editor unless the host says a push is under way. The navigation controller is
// found before the flag is raised, so a failed attempt doesn't leave it set. This class sets the
// flag to true and never back, so a host that supplies it must clear it, or later remark taps are
// ignored.
void YaoYouGroupTableView::openRemark(const std::shared_ptr<LQFriendInfosTableModel> &model)
{
    if (!model || (isPushedToOtherVC && isPushedToOtherVC()))
        return;
    auto *owner = owningController<ui::ViewController>();
    ui::NavigationController *nav = owner ? owner->navigationController() : nullptr;
    if (!nav)
        return;
    if (setIsPushedToOtherVC)
        setIsPushedToOtherVC(true);
    const auto alive = m_guard.token();
    LQRouter::openRemarkEditor(
        *nav, model->uid, model->markname, [this, alive, model](const QString &text) {
            // The callback shares ownership of the model, so the new remark is stored even if the
            // table is gone; just the reload needs the table.
            model->markname = text;
            if (alive)
                reloadData();
        });
    removeSelectData();
}

// The chooser's index starts at 0 and the group number sent starts at 1, so index 2 asks for group
// 3. Success closes the chooser and reloads from memory; failure shows the message and leaves the
// chooser open.
void YaoYouGroupTableView::changeGroup(const QString &fid, int index)
{
    const auto alive = m_guard.token();
    LQYaoYouCacheOperate::editFriendSetWithFid(
        fid, index + 1,
        [this, alive](const QString &, int) {
            if (!alive)
                return;
            removeSelectData();
            initDataFromMemory();
        },
        [alive](const QString &msg) {
            if (alive)
                LQYaoYouStyle::showMessage(msg);
        });
}

void YaoYouGroupTableView::removeSelectData()
{
    std::vector<ui::IndexPath> shown;
    for (int section = 0; section < int(m_sections.size()); ++section) {
        LQFriendInfosList &list = m_sections.at(size_t(section));
        // Must be read before the marker leaves the list, since it tells which rows the table has
        // now. With five friends and the marker in row 3 it is 6, so row 3 is deleted on screen
        // too; at 0 rows the list alone changes.
        const int onScreen = ui::TableView::numberOfRowsInSection(section);
        // Going from the bottom up keeps the rows still to be visited at their indexes after a
        // removal.
        for (int row = int(list.size()) - 1; row >= 0; --row) {
            if (!isMarker(*list.at(row)))
                continue;
            list.removeAt(row);
            // Only a row the screen shows is taken off it.
            if (row < onScreen)
                shown.push_back({ section, row });
        }
    }
    m_selectIndexPath.reset();
    if (!shown.empty())
        deleteRows(shown, RowAnimation::Fade);
}

void YaoYouGroupTableView::sectionTapped(int section)
{
    // Closed while the header still tells what the screen shows.
    removeSelectData();
    YaoYouSetSectionHeaderView &header = *m_headers.at(size_t(section));
    // Flipped before the reload, which takes the row count from this flag.
    header.setIsStrentch(!header.isStrentch());
    reloadSections({ section }, RowAnimation::Fade);
}

void YaoYouGroupTableView::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    deselectRowAtIndexPath(path, true);
    // The model is fetched before the chooser closes, because the path counts the marker: with a
    // marker in row 2, a tap on row 4 means the friend who moves to row 3 afterwards. A tap on the
    // marker itself opens no chat.
    const LQFriendInfosPtr model = modelAt(path);
    if (model && !isMarker(*model))
        LQRouter::openChat(model->uid, YaoYouTableViewCell::shownName(*model));
    removeSelectData();
}
