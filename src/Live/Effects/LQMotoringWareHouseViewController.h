#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQZoneMotoringModel.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

class LQRefreshHeader;
namespace ui
{
class Button;
class TableView;
} // namespace ui

// "座驾仓库": the user's vehicles, and the one announced on entering a room.
// A tap on another vehicle makes it current ("2", a spinner, while the
// change is sent; the old one comes back on failure); taps are ignored while
// a change is pending. The button below opens the vehicle store page.
class LQMotoringWareHouseViewController : public LQBaseViewController,
                                          private ui::TableViewDataSource,
                                          private ui::TableViewDelegate
{
public:
    static constexpr qreal kButtonHeight = 50;
    static constexpr qreal kNavigationHeight = 64;
    static inline const QString kTitle = QStringLiteral("座驾仓库");
    static inline const QString kBuyTitle = QStringLiteral("购买座驾>>");
    static inline const QString kStorePath = QStringLiteral("/share/store.html");

    LQMotoringWareHouseViewController();
    ~LQMotoringWareHouseViewController() override;

    // Called after the current vehicle changed (the opener reloads its page).
    std::function<void()> refreshBlock;

    const QList<std::shared_ptr<LQZoneMotoringModel>> &motoringArr() const { return m_motoringArr; }
    ui::TableView &tableView() const { return *m_tableView; }
    ui::Button &buyMotoringBtn() const { return *m_buyMotoringBtn; }
    LQRefreshHeader &refreshHeader() const { return *m_header; }
    bool isChangePending() const { return m_changePending; }

    void getMyMotoringList();
    void buyMotoringBtnClick();

protected:
    void viewDidLoad() override;

private:
    int numberOfRowsInSection(ui::TableView &, int) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    QList<std::shared_ptr<LQZoneMotoringModel>> m_motoringArr;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::Button> m_buyMotoringBtn;
    std::shared_ptr<LQRefreshHeader> m_header;
    std::weak_ptr<LQZoneMotoringModel> m_lastClickedModel;
    bool m_changePending = false;
    platform::Guard m_guard;
};
