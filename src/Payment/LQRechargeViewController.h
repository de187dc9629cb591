#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QList>

class LQPaymentSegmentView;
class LQRechargeDataModel;
namespace ui
{
class Label;
class TableView;
} // namespace ui

// "购买橙钻" ("获取橙钻" in review mode): the recharge products with the
// diamond balance. Outside review mode, with other payments allowed, two tabs
// switch between the store's list and the other payments' list ("其它支付"
// selected). A store product (rtype 0) is bought at once; any other asks
// "微信支付" or "支付宝". A recharge shows the overlay for at most 6 s; its
// result shows "支付成功" and reloads the balance, or the alert "充值失败".
class LQRechargeViewController : public LQBaseViewController,
                                 private ui::TableViewDataSource,
                                 private ui::TableViewDelegate
{
public:
    using ModelList = QList<std::shared_ptr<LQRechargeDataModel>>;

    LQRechargeViewController();
    ~LQRechargeViewController() override;

    void getDataSource();
    void getUsersDataWithType(quint32 type);
    void onRechargeButtonClickAction();
    void doRechargeWithModel(const std::shared_ptr<LQRechargeDataModel> &model, quint32 payType);

    ui::TableView *tableView() const { return m_tableView.get(); }
    ui::Label *diamondLabel() const { return m_diamondLabel.get(); }
    ui::Label *tipsLabel() const { return m_tipsLabel.get(); }
    LQPaymentSegmentView *segView() const { return m_segView.get(); }
    const ModelList &dataSource() const { return m_dataSource; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initHeader();
    void initTable();
    void initTabs();
    void showList();
    void showResult(int code);

    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path) override;

    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::Label> m_diamondLabel;
    std::shared_ptr<ui::Label> m_tipsLabel;
    std::shared_ptr<LQPaymentSegmentView> m_segView;
    ModelList m_dataSource;
    ModelList m_appStoreDataSource;
    ModelList m_thirdPartyDataSource;
    int m_selectedTab = 0; // shown when there are tabs
    bool m_reviewMode = false;
    platform::Guard m_guard;
};
