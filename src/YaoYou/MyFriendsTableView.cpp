/*
 * Shows friends in four folding sections and lets the user mark several of them. A loaded group
 * list is split into m_sections by position, and the table, being its own data source and
 * delegate, answers row questions from those lists and from the open state kept in the section
 * headers. A tap on a friend toggles the uid in m_inviteUidArray, posts the new choice and
 * reloads, so the cells draw their mark from that array.
 */
#include "MyFriendsTableView.h"

#include "InviteFriendsTableViewCell.h"
#include "LQNotificationCenter.h"
#include "LQYaoYouStyle.h"
#include "Label.h"
#include "YaoYouSetSectionHeaderView.h"

MyFriendsTableView::MyFriendsTableView(const QRectF &frame)
    : ui::TableView(frame, Style::Plain)
{
    setBackgroundColor(LQYaoYouStyle::kListBackground);
    // The headers must exist before the data source is set, because the row and header callbacks
    // dereference them.
    for (int section = 0; section < int(m_headers.size()); ++section) {
        auto header = std::make_shared<YaoYouSetSectionHeaderView>(
            QRectF(0, 0, frame.width(), LQYaoYouStyle::kSectionHeaderHeight));
        header->initSectionHeaderwithSectionType(section);
        const auto alive = m_guard.token();
        // Headers are handed out as shared pointers and may outlive the table; the token makes a
        // late tap do nothing.
        header->sectionHeaderClick = [this, alive, section] {
            if (!alive)
                return;
            YaoYouSetSectionHeaderView &tapped = *m_headers.at(size_t(section));
            tapped.setIsStrentch(!tapped.isStrentch());
            // The flag is flipped first, because the reload asks for the row count and that
            // depends on it.
            reloadSections({ section }, RowAnimation::Fade);
        };
        m_headers.at(size_t(section)) = header;
    }
    registerClass(InviteFriendsTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<InviteFriendsTableViewCell>(id); });
    setDataSource(this);
    setDelegate(this);
    setSeparatorStyle(SeparatorStyle::None);
    // Loading comes last, so the cell class and data source are in place whenever the answer
    // arrives.
    initDataFrom(1);
}

MyFriendsTableView::~MyFriendsTableView()
{
    m_guard.end();
    // The TableView base is destroyed after the data source and delegate bases, so its pointers to
    // them are cleared here.
    setDataSource(nullptr);
    setDelegate(nullptr);
}

void MyFriendsTableView::initDataFrom(quint32 level)
{
    LQYaoYouStyle::loadGroupList(
        level, m_guard.token(), [this](const LQFriendSetList &sets) { loaded(sets); });
}

// Sections without a matching group become empty: with two groups, sections 2 and 3 are cleared.
// Groups after the fourth are not shown.
void MyFriendsTableView::loaded(const LQFriendSetList &sets)
{
    m_setArray = sets;
    for (size_t section = 0; section < m_sections.size(); ++section) {
        const auto set = m_setArray.value(qsizetype(section));
        m_sections.at(section) = set ? set->friends : LQFriendInfosList {};
    }
    reloadData();
}

// Also refreshes the count in the header. The label gets the full number even when folded: 12
// friends in a closed section give "12" and 0 rows. Before a list has arrived the label is left
// alone.
int MyFriendsTableView::numberOfRowsInSection(ui::TableView &, int section)
{
    if (m_setArray.isEmpty())
        return 0;
    const LQFriendInfosList &members = m_sections.at(size_t(section));
    YaoYouSetSectionHeaderView &header = *m_headers.at(size_t(section));
    header.friendCountLabel()->setText(QString::number(members.size()));
    return header.isStrentch() ? int(members.size()) : 0;
}

ui::TableViewCell::Ptr MyFriendsTableView::cellForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<InviteFriendsTableViewCell>(
        dequeueReusableCell(InviteFriendsTableViewCell::kReuseId, path));
    // A row beyond the list yields a null model, which is shown as not selected.
    const auto model = m_sections.at(size_t(path.section)).value(path.row);
    cell->setModel(model);
    cell->setIsSelected(model && isChosen(model->uid));
    return cell;
}

qreal MyFriendsTableView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQYaoYouStyle::kFriendRowHeight;
}

qreal MyFriendsTableView::heightForHeaderInSection(ui::TableView &, int)
{
    return LQYaoYouStyle::kSectionHeaderHeight;
}

ui::View::Ptr MyFriendsTableView::viewForHeaderInSection(ui::TableView &, int section)
{
    return m_headers.at(size_t(section));
}

// Toggles the tapped friend: from [a, b], tapping a leaves [b], and tapping it again gives [b, a].
void MyFriendsTableView::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    deselectRowAtIndexPath(path, true);
    const auto model = m_sections.at(size_t(path.section)).value(path.row);
    if (!model)
        return;
    // The choice is kept by uid, so folding and reloading keep it.
    if (!m_inviteUidArray.removeOne(model->uid))
        m_inviteUidArray << model->uid;
    LQNotificationCenter::sendNotificationWithName(kChoiceChanged, m_inviteUidArray);
    reloadData();
}
