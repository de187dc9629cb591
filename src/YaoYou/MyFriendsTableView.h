#pragma once

#include "Guard.h"
#include "LQYaoYouDBOperate.h"
#include "TableView.h"

#include <QStringList>

#include <array>

class YaoYouSetSectionHeaderView;

// The friends to invite: the first four groups of the list, folding, each
// friend chosen or not by a tap. Every change of the choice posts
// "InviteFriendsArrayUpdated" with the chosen uids, in the order chosen.
// The groups are read once, at creation.
class MyFriendsTableView : public ui::TableView,
                           private ui::TableViewDataSource,
                           private ui::TableViewDelegate
{
public:
    static inline const QString kChoiceChanged = QStringLiteral("InviteFriendsArrayUpdated");

    explicit MyFriendsTableView(const QRectF &frame);
    ~MyFriendsTableView() override;

    // Cache levels of the group list: 1 memory, 2 tables, 3 server.
    void initDataFrom(quint32 level);

    const QStringList &inviteUidArray() const { return m_inviteUidArray; }
    const LQFriendSetList &setArray() const { return m_setArray; }
    YaoYouSetSectionHeaderView &sectionHeader(int section) const
    {
        return *m_headers.at(size_t(section));
    }

    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;

private:
    int numberOfSectionsInTableView(ui::TableView &) override { return int(m_headers.size()); }
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    qreal heightForHeaderInSection(ui::TableView &, int) override;
    ui::View::Ptr viewForHeaderInSection(ui::TableView &, int section) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    void loaded(const LQFriendSetList &sets);
    bool isChosen(const QString &uid) const { return m_inviteUidArray.contains(uid); }

    LQFriendSetList m_setArray;
    std::array<LQFriendInfosList, 4> m_sections;
    std::array<std::shared_ptr<YaoYouSetSectionHeaderView>, 4> m_headers;
    QStringList m_inviteUidArray;
    platform::Guard m_guard;
};
