#pragma once

#include "TableView.h"

// The ways to reach people outside the friend list: the phone's contacts,
// QQ friends and WeChat friends (the service's general invitation).
class InviteFriendsTableView : public ui::TableView,
                               private ui::TableViewDataSource,
                               private ui::TableViewDelegate
{
public:
    explicit InviteFriendsTableView(const QRectF &frame);
    ~InviteFriendsTableView() override;

    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;

private:
    int numberOfSectionsInTableView(ui::TableView &) override { return 2; }
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    qreal heightForHeaderInSection(ui::TableView &, int section) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
};
