#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQFriendApplyModel.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QList>

namespace ui
{
class TableView;
}
class LQEmptyView;

// "耀友申请": the applications of users who want to be friends, page 1 only.
// Opening it sets the unhandled counter to 0 (whatever the list answers).
// Accepting makes the applicant a friend, resyncs the groups, marks the
// record answered, opens the chat and posts "YaoYouRefresh"; a swipe deletes
// an application; a tap opens the applicant's space.
class LQFriendsApplyViewController : public LQBaseViewController,
                                     private ui::TableViewDataSource,
                                     private ui::TableViewDelegate
{
public:
    static inline const QString kEmptyText = QStringLiteral("最近还没有人来加你为耀友哦~");
    static inline const QString kAnsweredState = QStringLiteral("2");

    LQFriendsApplyViewController();
    ~LQFriendsApplyViewController() override;

    int pageIndex() const { return m_pageIndex; }
    const QList<std::shared_ptr<LQFriendApplyModel>> &dataArray() const { return m_dataArray; }
    ui::TableView *xTableView() const { return m_tableView.get(); }
    LQEmptyView *emptyView() const { return m_emptyView.get(); }

    // The same steps as the buttons and the swipe of a row.
    void accept(const std::shared_ptr<LQFriendApplyModel> &record);
    void deleteApplication(const std::shared_ptr<LQFriendApplyModel> &record);

protected:
    void viewDidLoad() override;

private:
    void initNav();
    void initTableView();
    void initData();
    void resetUnhandledCount();
    void loaded(const QList<std::shared_ptr<LQFriendApplyModel>> &applies);
    void showEmptyView();

    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_dataArray.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    bool canEditRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override { return true; }
    void commitEditingStyle(
        ui::TableView &, ui::TableViewCell::EditingStyle, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    int m_pageIndex = 1;
    QList<std::shared_ptr<LQFriendApplyModel>> m_dataArray;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<LQEmptyView> m_emptyView;
    platform::Guard m_guard;
};
