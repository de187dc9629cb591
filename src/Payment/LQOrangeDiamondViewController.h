/*
 * Declares a wallet page that serves as its own table's data source and delegate. Both bases are
 * private, so outside code cannot pass the page around as either one. The table's row count is
 * read from m_dataSource, while the views are shared pointers that the page keeps and lends out
 * through its getters.
 */
#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QStringList>

// Forward declarations are enough because the header only handles these types through pointers and
// references; code that looks inside them must include their own headers.
class LQUserInfosModel;
namespace ui
{
class Button;
class ImageView;
class Label;
class TableView;
} // namespace ui

// The wallet ("我的橙钻"): the diamond and coin balances over the rows
// "你还可以", "购买橙钻", "兑换橙钻" (hidden in review mode) and "赚取耀币",
// with the consumption records and the coin exchange as service pages.
class LQOrangeDiamondViewController : public LQBaseViewController,
                                      private ui::TableViewDataSource,
                                      private ui::TableViewDelegate
{
public:
    static constexpr qreal kRowHeight = 50;

    LQOrangeDiamondViewController();
    ~LQOrangeDiamondViewController() override;

    void getUsersDataWithType(quint32 type);
    void onBackButtonClickAction();
    void onConsumerRecordButtonClickAction();
    void onGoldExchangeButtonClickAction();
    // The balance's font size by its length: 36, 30 from 3 characters, 24 from 5.
    static int diamondFontSize(const QString &diamond);

    // The getters lend plain pointers: ownership stays with the page, and each returns null for as
    // long as its view has not been created.
    ui::Button *diamondButton() const { return m_diamondButton.get(); }
    ui::Label *goldLabel() const { return m_goldLabel.get(); }
    ui::TableView *tableView() const { return m_tableView.get(); }
    ui::Button *lackMonenyBtn() const { return m_lackMonenyBtn.get(); }
    ui::ImageView *orangeMoneyView() const { return m_orangeMoneyView.get(); }
    const QStringList &dataSource() const { return m_dataSource; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initBand();
    void initTable();
    void showInfos(const std::shared_ptr<LQUserInfosModel> &infos);

    // The section is ignored, so the list's size is the answer for whichever section the table
    // asks about.
    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path) override;

    std::shared_ptr<ui::ImageView> m_orangeMoneyView;
    std::shared_ptr<ui::Button> m_diamondButton;
    std::shared_ptr<ui::Label> m_goldLabel;
    std::shared_ptr<ui::Button> m_lackMonenyBtn;
    std::shared_ptr<ui::TableView> m_tableView;
    QStringList m_dataSource;
    bool m_shouldShowMyDimond = false;
    // Declared last and therefore destroyed first, before the views above it.
    platform::Guard m_guard;
};
