#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQGiftHttpHelper.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

namespace ui
{
class TableView;
}
class LQEmptyView;
class LQRefreshAutoFooter;

// "礼物消息": the gifts the user received, 60 a page in the server's order,
// the next page on a pull of the footer until an empty page ends it. Opening
// it clears the unread gift counter; a row opens the sender's space.
class LQGiftViewController : public LQBaseViewController,
                             private ui::TableViewDataSource,
                             private ui::TableViewDelegate
{
public:
    static constexpr qint64 kPageSize = 60;

    LQGiftViewController();
    ~LQGiftViewController() override;

    void loadData();
    void refreshGift() { loadData(); }

    const LQGiftModelList &gifs() const { return m_gifs; }
    qint64 page() const { return m_page; }
    ui::TableView &tableView() const { return *m_tableView; }
    LQRefreshAutoFooter &footer() const { return *m_footer; }
    LQEmptyView *emptyView() const { return m_emptyView.get(); }

protected:
    void viewDidLoad() override;

private:
    void initTable();
    void loaded(const LQGiftModelList &gifts);
    void failed(const QString &msg);

    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_gifs.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    LQGiftModelList m_gifs;
    qint64 m_page = 1;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<LQRefreshAutoFooter> m_footer;
    std::shared_ptr<LQEmptyView> m_emptyView;
    // Drops a reply that comes back after the screen went.
    platform::Guard m_guard;
};
