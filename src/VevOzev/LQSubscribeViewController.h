#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQFriendInfosTableModel.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QList>

namespace ui
{
class TableView;
}

// "关注我的人": the users who follow the signed-in user's room, twenty to a
// page; reaching the bottom asks for the next page. One request runs at a
// time and the page advances only with its reply, so a page is never asked
// twice nor skipped. A tap opens the user's personal space.
class LQSubscribeViewController : public LQBaseViewController,
                                  private ui::TableViewDataSource,
                                  private ui::TableViewDelegate
{
public:
    static constexpr qreal kRowHeight = 60;
    static constexpr int kPageSize = 20;

    LQSubscribeViewController();
    ~LQSubscribeViewController() override;

    const QList<std::shared_ptr<LQFriendInfosTableModel>> &dataArray() const { return m_dataArray; }
    // The page the next request asks for.
    int pageIndex() const { return m_pageIndex; }
    int totalPage() const { return m_totalPage; }
    bool isLoading() const { return m_loading; }
    ui::TableView *xTableView() const { return m_xTableView.get(); }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void initData();
    void initNav();
    void initTableView();
    void loaded(const QList<std::shared_ptr<LQFriendInfosTableModel>> &users, int totalPage);

    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_dataArray.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return kRowHeight;
    }
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void scrollViewDidScroll(ui::ScrollView &scrollView) override;

    std::shared_ptr<ui::TableView> m_xTableView;
    QList<std::shared_ptr<LQFriendInfosTableModel>> m_dataArray;
    int m_pageIndex = 1;
    int m_totalPage = 0;
    bool m_loading = false;
    platform::Guard m_guard;
};
