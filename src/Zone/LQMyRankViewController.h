/*
 * Keeps the state of a ranking screen that has two modes, told apart by m_isMyRank, and answers
 * the table from m_rows in both. The mode decides what the rank button and the footer do next.
 * Rows are counted straight from m_rows, so whoever changes the list has to reload the table
 * afterwards. The view getters hand out plain pointers that stay null until viewDidLoad has built
 * the views; the screen keeps its share in them.
 */
#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQZoneRankModel.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QList>

namespace ui
{
class Button;
class ImageView;
class Label;
class TableView;
} // namespace ui
class LQRankProgressView;
class LQRefreshAutoFooter;

// "我的等级": the signed-in user's level, progress and place over the whole
// experience ranking, paged; the rank button switches to the rows around the
// user's place (a place above 30) and back to the whole ranking from page 1.
class LQMyRankViewController : public LQBaseViewController,
                               private ui::TableViewDataSource,
                               private ui::TableViewDelegate
{
public:
    // The table takes the screen height below this, so the header's contents have to fit into 210
    // points.
    static constexpr qreal kHeaderHeight = 210;
    static constexpr qreal kRowHeight = 60;
    static constexpr int kNearFrom = 30; // places above this open the neighbourhood
    // The last place shown as a number. From 10000 on the title says "未上榜" and a tap on the button
    // does nothing.
    static constexpr int kRankedUpTo = 9999;

    LQMyRankViewController();
    ~LQMyRankViewController() override;

    void requestData();
    void requestMyRankData();
    void onClickMyRank();
    void onClickBack();

    const QList<std::shared_ptr<LQZoneRankModel>> &dataSource() const { return m_rows; }
    const QString &page() const { return m_page; }
    const QString &myRank() const { return m_myRank; }
    const QString &myLev() const { return m_myLev; }
    bool isMyRank() const { return m_isMyRank; }
    ui::TableView *tableView() const { return m_tableView.get(); }
    LQRankProgressView *progressView() const { return m_progressView.get(); }
    ui::Label *levelLabel() const { return m_levelLabel.get(); }
    ui::Label *restHourLabel() const { return m_restHourLabel.get(); }
    ui::Label *rankTypeLabel() const { return m_rankTypeLabel.get(); }
    ui::Button *myRankBtn() const { return m_myRankBtn.get(); }
    LQRefreshAutoFooter *footer() const { return m_footer.get(); }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void initNav();
    void initUI();
    void initHeader();
    void initTableView();
    void loaded(const QVariantMap &reply);
    void fillHeader(const QVariantMap &reply);
    void setRankTitle();
    void failed(const QString &msg);

    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_rows.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return kRowHeight;
    }
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    // Holds either the pages loaded so far or the rows around the user.
    QList<std::shared_ptr<LQZoneRankModel>> m_rows;
    // The page to ask for next, kept as text; empty until the first reply.
    QString m_page;
    // Null until the first page 1 reply, then at least "0".
    QString m_myRank;
    QString m_myLev;
    // True while the table is given over to the user's surroundings.
    bool m_isMyRank = false;
    std::shared_ptr<ui::View> m_headerView;
    std::shared_ptr<ui::View> m_bgView;
    std::shared_ptr<ui::ImageView> m_faceImg;
    std::shared_ptr<LQRankProgressView> m_progressView;
    std::shared_ptr<ui::Label> m_levelLabel;
    std::shared_ptr<ui::Button> m_myRankBtn;
    std::shared_ptr<ui::Label> m_restHourLabel;
    std::shared_ptr<ui::Label> m_rankTypeLabel;
    std::shared_ptr<ui::Button> m_backBtn;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<LQRefreshAutoFooter> m_footer;
    // Its tokens let pending replies find out that the screen has gone.
    platform::Guard m_guard;
};
