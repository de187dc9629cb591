#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQBoardModel.h"
#include "LQBoardSlots.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace ui
{
class TableView;
}
class LQBoardHeaderView;
class LQMyRangeButton;
class LQRefreshAutoFooter;
class LQRefreshHeader;
class LQVevOzevHomeTableView;
class LQVevOzevRichBoardView;

// A pushed board page by table type: 0 the total rich board with the user's
// bar, 1 one user's guard board (the first guardian on the header, the
// others as rows, 30 a page), 2 the rooms one user follows. The rich and
// guard boards ask for their first page when the page is made; a reply that
// comes before the page's view is kept and shown once the view loads.
class LQBoardRichMenController : public LQBaseViewController,
                                 private ui::TableViewDataSource,
                                 private ui::TableViewDelegate
{
public:
    enum TableType { RichBoard = 0, GuardBoard = 1, FollowedRooms = 2 };
    static constexpr int kPageSize = 30;
    static constexpr qreal kBarHeight = 40;
    static constexpr qreal kNavigationHeight = 64;
    static constexpr qreal kHeaderHeight = 250;
    static constexpr int kEmptyCode = -7002;

    LQBoardRichMenController(int tableType, const QString &uid);
    ~LQBoardRichMenController() override;

    void loadData();
    void onClickMyRangeBtn();
    void addEmptyView();

    int tableType() const { return m_tableType; }
    const QString &zoneUserId() const { return m_zoneUserId; }
    const QString &page() const { return m_page; }
    const QString &datakey() const { return m_datakey; }
    const QString &myRank() const { return m_myRank; }
    const QList<std::shared_ptr<LQBoardModel>> &dataModels() const { return m_dataModels; }
    LQVevOzevRichBoardView *richBoardView() const { return m_tableView.get(); }
    ui::TableView *guardTableView() const { return m_tableview.get(); }
    LQBoardHeaderView *headerView() const { return m_headerView.get(); }
    LQVevOzevHomeTableView *hotTableView() const { return m_followed.table.get(); }
    LQMyRangeButton *rankButton() const { return m_rankButton.get(); }
    LQRefreshAutoFooter *footer() const { return m_footer.get(); }
    LQRefreshHeader *header() const { return m_header.get(); }
    // The empty view below the guard board's header, or null.
    ui::View *emptyView() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void loadRichMenDataWithPageSize(int pageSize);
    void loadGuiRenGuardDataWithPageSize(int pageSize);
    void richLoaded(const QVariantMap &reply);
    void richFailed(const QString &msg);
    void guardLoaded(int requestPage, const QList<std::shared_ptr<LQBoardModel>> &rows);
    void guardFailed(const QString &msg, int code);
    void initTableView();
    void initTable();
    void initGuardTable();
    void initFollowedRooms();
    void initMyButton();
    void slideUpBar();
    void openEntry(int index);

    int numberOfRowsInSection(ui::TableView &, int) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    int m_tableType = RichBoard;
    QString m_zoneUserId;
    QString m_page = QStringLiteral("1");
    QString m_datakey = QStringLiteral("");
    QString m_myRank;
    QList<std::shared_ptr<LQBoardModel>> m_dataModels;
    qreal m_size = 1;
    bool m_isFirstLoad = false;
    // Replies that came before the view: applied when it loads.
    std::vector<std::function<void()>> m_early;
    std::shared_ptr<LQVevOzevRichBoardView> m_tableView;
    std::shared_ptr<ui::TableView> m_tableview;
    std::shared_ptr<LQBoardHeaderView> m_headerView;
    LQBoardSlots::FollowedRooms m_followed;
    std::shared_ptr<LQMyRangeButton> m_rankButton;
    std::shared_ptr<LQRefreshAutoFooter> m_footer;
    std::shared_ptr<LQRefreshHeader> m_header;
    platform::Guard m_guard;
};
