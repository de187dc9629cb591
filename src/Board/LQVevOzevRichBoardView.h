#pragma once

#include "LQBoardModel.h"
#include "LQBoardRowTexts.h"
#include "LQBoardTableViewCell.h"

#include "Guard.h"
#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "View.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>

class LQEmptyView;
class LQRefreshAutoFooter;
class LQVevOzevBoardHeaderView;

// One ranking as a list: the podium for places 1 to 3 with its period
// buttons, the places from 4 down as rows, a load-more footer and an empty
// text. Its type (LQBoardTypes) names the board; a period button moves it to
// another board of the same family. At creation and at every period switch
// it shows the cached first page, then asks the server; a first page
// replaces the rows and the cache. The signed-in user's rank goes to the host
// through didLoadMyRank ("暂无" when there is none).
class LQVevOzevRichBoardView : public ui::View,
                               private ui::TableViewDataSource,
                               private ui::TableViewDelegate
{
public:
    using Rows = QList<std::shared_ptr<LQBoardModel>>;
    // The rows below the podium. A first page empties the list it replaces,
    // so a host that kept the old one sees it empty.
    using RowList = std::shared_ptr<Rows>;

    LQVevOzevRichBoardView(const QRectF &frame, int type);
    ~LQVevOzevRichBoardView() override;

    // From the first page, the list at the top; rows stay until the reply.
    void reloadData();
    // Scrolls to the signed-in user's row when it is loaded (ranks up to
    // 30; on the daily charm boards any loaded rank).
    void scrollToMyRank();
    // The footer's pull: the current type's request for the next page.
    void loadMoreData();
    // The podium's period choice: another board of the family, from its cache.
    void switchToType(int type);

    int type() const { return m_type; }
    int page() const { return m_page; }
    const QString &dataKey() const { return m_dataKey; }
    const QString &myRank() const { return m_myRank; }
    const RowList &dataSource() const { return m_dataSource; }
    // Rows whose texts have been laid out.
    int laidOutRows() const { return int(m_rowTexts.size()); }
    qint64 requestTime() const { return m_requestTime; }
    ui::TableView &tableView() const { return *m_tableView; }
    LQVevOzevBoardHeaderView &headerView() const { return *m_headerView; }
    LQRefreshAutoFooter &footer() const { return *m_footer; }
    LQEmptyView *emptyView() const { return m_emptyView.get(); }

    std::function<void(const QString &uid)> clickHandler;
    std::function<void(const QString &rank)> didLoadMyRank;
    std::function<void(const RowList &rows, const QString &dataKey)> didLoadDataSource;
    std::function<void(const QPointF &offset)> tableViewDidScroll;

    void layoutSubviews() override;

private:
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void scrollViewDidScroll(ui::ScrollView &scrollView) override;

    void setupTable();
    void setupHeader();
    void setupPeriods();
    void loadLocalData();
    void requestData();
    void handleReply(const QVariantMap &reply);
    void handleFamilyReply(const QVariantMap &reply);
    void handleFailure(const QString &msg, int code);
    void replaceRows();
    // False when the list is full and rows were left out.
    bool placeRows(const QVariantList &ranklist);
    void setFooterMore(bool more);
    void updateEmptyView();
    void removeEmptyView();
    void reportMyRank(const QString &rank);
    static LQBoardTableViewCell::Row userRow(const LQBoardModel &row);
    static bool isOwnRow(const LQBoardModel &row);
    // The row's texts, laid out once for the table's width when the row
    // first comes on screen.
    std::shared_ptr<LQBoardRowTexts> textsFor(const LQBoardModel &row);

    int m_type = 0;
    int m_page = 1;
    QString m_dataKey;
    QString m_myRank;
    qint64 m_requestTime = 0;
    RowList m_dataSource = std::make_shared<Rows>();
    int m_shownRows = 0; // the table's rows at its last reload
    // Kept while the rows are: their addresses are not reused meanwhile.
    QHash<const LQBoardModel *, std::shared_ptr<LQBoardRowTexts>> m_rowTexts;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<LQVevOzevBoardHeaderView> m_headerView;
    std::shared_ptr<LQRefreshAutoFooter> m_footer;
    std::shared_ptr<LQEmptyView> m_emptyView;
    platform::Guard m_guard;
};
