#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QVariantList>

namespace ui
{
class TableView;
}
class LQRefreshAutoFooter;
class LQRefreshHeader;

// "TA的耀友": the friends of one user, ten a page. The reply's page, not the
// one asked, decides the next; a first page with friends replaces the rows,
// every other reply appends. A tap opens the friend's personal space.
class LQFriendsListViewController : public LQBaseViewController,
                                    private ui::TableViewDataSource,
                                    private ui::TableViewDelegate
{
public:
    static constexpr qreal kRowHeight = 70;

    explicit LQFriendsListViewController(const QString &uid);
    ~LQFriendsListViewController() override;

    const QString &uid() const { return m_uid; }
    int page() const { return m_page; }
    const QVariantList &dataSource() const { return m_dataSource; }
    ui::TableView &tableView() const { return *m_tableView; }
    LQRefreshHeader &refreshHeader() const { return *m_header; }
    LQRefreshAutoFooter &footer() const { return *m_footer; }

    void requestFriendsListData();
    // What the pull-down header does.
    void refresh();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void initNav();
    void initTableView();
    void loaded(int page, int pageCount, const QVariantList &users);

    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return kRowHeight;
    }
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    QString m_uid;
    int m_page = 0;
    QVariantList m_dataSource;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<LQRefreshHeader> m_header;
    std::shared_ptr<LQRefreshAutoFooter> m_footer;
    platform::Guard m_guard;
};
