#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QVariantList>

namespace ui
{
class Label;
class TableView;
} // namespace ui

// "兑换橙钻": five fixed offers of diamonds for coupons (ten to one) under
// the user's exchangeable coupons and diamonds. A confirmed offer goes to the
// service; too few coupons (-104) offers "购买橙钻".
class LQExchangeDiamondViewController : public LQBaseViewController,
                                        private ui::TableViewDataSource,
                                        private ui::TableViewDelegate
{
public:
    static constexpr int kTooFewBonds = -104;
    static constexpr qreal kTableGap = 270;

    LQExchangeDiamondViewController();
    ~LQExchangeDiamondViewController() override;

    void getUsersDataWithType(quint32 type);
    void getDataSource();
    void calculateTableViewHeight();
    // The confirmation of one offer (its row).
    void confirmOffer(int row);

    ui::Label *bondLabel() const { return m_bondLabel.get(); }
    ui::Label *diamondLabel() const { return m_diamondLabel.get(); }
    ui::TableView *tableView() const { return m_tableView.get(); }
    const QVariantList &dataSource() const { return m_dataSource; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initBalances();
    void exchange(qint64 diamond);

    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path) override;

    std::shared_ptr<ui::Label> m_bondLabel;
    std::shared_ptr<ui::Label> m_diamondLabel;
    std::shared_ptr<ui::TableView> m_tableView;
    QVariantList m_dataSource;
    platform::Guard m_guard;
};
