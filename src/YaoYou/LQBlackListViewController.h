#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQBlackListModel.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QList>

namespace ui
{
class TableView;
}
class LQEmptyView;

// "黑名单": the users the signed-in user blocked, read again at every
// appearance. "取消拉黑" on a swiped row unblocks the user (the friend
// tables follow) and posts "YaoYouRefresh"; a tap opens the user's space.
// Failures show as a toast.
class LQBlackListViewController : public LQBaseViewController,
                                  private ui::TableViewDataSource,
                                  private ui::TableViewDelegate
{
public:
    static constexpr qreal kEmptyFooterGap = 74;

    LQBlackListViewController();
    ~LQBlackListViewController() override;

    const QList<std::shared_ptr<LQBlackListModel>> &dataSourceArray() const
    {
        return m_dataSourceArray;
    }
    ui::TableView *tableView() const { return m_tableView.get(); }
    LQEmptyView *emptyView() const { return m_emptyView.get(); }

    void getDataSource();
    void reloadData();
    // What "取消拉黑" does; the user is taken off the list by uid.
    void unblock(const QString &uid);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initView();

    int numberOfRowsInSection(ui::TableView &, int) override
    {
        return int(m_dataSourceArray.size());
    }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    bool canEditRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override { return true; }
    void commitEditingStyle(
        ui::TableView &, ui::TableViewCell::EditingStyle, const ui::IndexPath &path) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    QList<std::shared_ptr<LQBlackListModel>> m_dataSourceArray;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<LQEmptyView> m_emptyView;
    platform::Guard m_guard;
};
