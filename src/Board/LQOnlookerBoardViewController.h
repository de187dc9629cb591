#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQBoardModel.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QList>
#include <QVariantMap>

#include <functional>

namespace ui
{
class NavigationController;
class TableView;
} // namespace ui
class LQMyRangeButton;
class LQRefreshAutoFooter;
class LQRefreshHeader;

// One ranking as a list of onlooker rows. Normal mode pages through the
// onlooker (type 0) or online (type 1) board with a pull-down and a
// load-more footer, and its bar leads to the user's row or the user's
// neighbourhood. My-range mode asks once for the rows around the user on the
// onlooker, online, rich (2) or charm (3) board and centres the user's row;
// its bar goes back. Rows stay sorted by place; rows of one place keep the
// server's order.
class LQOnlookerBoardViewController : public LQBaseViewController,
                                      private ui::TableViewDataSource,
                                      private ui::TableViewDelegate
{
public:
    enum Type { Onlooker = 0, Online = 1, Rich = 2, Charm = 3 };
    static constexpr qreal kBarHeight = 40;
    static constexpr qreal kNavigationHeight = 64;
    static constexpr int kNearRankLimit = 30;
    static inline const QString kNoRanking = QStringLiteral("没有排行");

    LQOnlookerBoardViewController(int type, bool isMyRange, const QString &uid = {});
    ~LQOnlookerBoardViewController() override;

    // The board's name as the my-range bar shows it.
    static QString boardName(int type);
    // The neighbourhood page of a board with the board's data key, pushed.
    static void pushMyRange(ui::NavigationController *nav, int type, const QString &dataKey,
        std::function<void(bool shouldReload)> dismissHandler = {});
    // Sorts by the integer place, rows of one place in the order they came.
    static void sortByPlace(QList<std::shared_ptr<LQBoardModel>> &rows);

    void setDataKey(const QString &dataKey) { m_dataKey = dataKey; }
    // Told on every disappearance whether the opener's board should reload.
    std::function<void(bool shouldReload)> dismissHandler;

    void requestData();
    void loadMoreData();
    // A reply of the normal mode: page 1 replaces the rows, a later page is
    // sorted in (what a benchmark feeds the page too).
    void normalReply(const QVariantMap &reply);
    void reloadData();
    void onClickMyRangeBtn();
    // Scrolls the signed-in user's row to the middle when it is loaded.
    void slideToIndexPath();

    int type() const { return m_type; }
    bool isMyRange() const { return m_isMyRange; }
    const QString &uid() const { return m_uid; }
    int page() const { return m_page; }
    const QString &dataKey() const { return m_dataKey; }
    const QString &myRank() const { return m_myRank; }
    const QList<std::shared_ptr<LQBoardModel>> &dataSource() const { return m_dataSource; }
    ui::TableView *tableView() const { return m_tableView.get(); }
    LQMyRangeButton *myRangeBtn() const { return m_myRangeBtn.get(); }
    LQRefreshHeader *header() const { return m_header.get(); }
    LQRefreshAutoFooter *footer() const { return m_footer.get(); }
    // The row of the signed-in user, or -1.
    int myRow() const;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void setupTable();
    void setupRefresh();
    void send(bool nearRequest);
    void myRangeReply(const QVariantMap &reply);
    void failed(const QString &msg);
    void appendRows(const QVariantMap &reply);
    void initMyRangeBtn();
    void pushMyRange();

    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    int m_type = Onlooker;
    bool m_isMyRange = false;
    QString m_uid;
    int m_page = 1;
    QString m_dataKey;
    QString m_myRank;
    bool m_isFirstLoad = true;
    bool m_shouldReloadData = false;
    QList<std::shared_ptr<LQBoardModel>> m_dataSource;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<LQMyRangeButton> m_myRangeBtn;
    std::shared_ptr<LQRefreshHeader> m_header;
    std::shared_ptr<LQRefreshAutoFooter> m_footer;
    platform::Guard m_guard;
};
