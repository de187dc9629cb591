#pragma once

#include "Guard.h"
#include "LQBoardSlots.h"
#include "LQVevOzevBoardsPage.h"
#include "RunLoop.h"
#include "ScrollViewDelegate.h"

#include <QStringList>

#include <array>
#include <functional>

namespace ui
{
class Button;
class Label;
class ScrollView;
} // namespace ui
class LQVevOzevFamilyBoardView;
class LQVevOzevRichBoardView;

// The rooms home's boards page: tabs "魅力", "富豪" and "家族" over a pager
// of the charm board (today's at first), the rich board (today's) and the
// family board, and the user's own place on the user board on show ("我:").
// A tap on the own place scrolls to the user's row, or asks the host to
// open the user's neighbourhood in that ranking.
class LQVevOzevBoardView : public LQVevOzevBoardsPage, private ui::ScrollViewDelegate
{
public:
    // The kind of the tab on show, as the tab buttons' tags carry it.
    enum Kind { Rich = 0, Charm = 1, Fans = 2, Family = 3 };
    static constexpr qreal kBarHeight = 40;
    static constexpr qreal kTabWidth = 50;
    static constexpr qint64 kMyRankDelayMs = 300;

    explicit LQVevOzevBoardView(const QRectF &frame);
    ~LQVevOzevBoardView() override;

    void reloadData() override;
    int selectedIndex() const override { return m_selectedIndex; }
    ui::ScrollView &tableView() const override;
    ui::ScrollView &richMenTableView() const override;

    std::function<void(const QString &uid)> onClickUser;
    // The own place a list cannot show: the tab's kind and the list's data key.
    std::function<void(int type, const QString &dataKey)> onClickMyRank;
    std::function<void(const QString &fid, const QString &name, bool lastWeek)> onClickFamily;

    void onClickTypeBtn(ui::Button &button);
    // The label's tap: the own-place decision 0.3 s later.
    void onClickMyRankBtn();
    void myRankClickHandler();

    int type() const { return m_type; }
    const QString &myRank() const { return m_myRank; }
    LQVevOzevRichBoardView &popularityBoardView() const { return *m_popularityBoardView; }
    LQVevOzevRichBoardView &richBoardView() const { return *m_richBoardView; }
    LQVevOzevFamilyBoardView &familyBoardView() const { return *m_family.board; }
    ui::ScrollView &scrollView() const { return *m_scrollView; }
    ui::Label &myRankLabel() const { return *m_myRankLabel; }
    ui::Button &tabButton(Kind kind) const;
    ui::View &indicator() const { return *m_indicator; }

    void layoutSubviews() override;

private:
    void setupTitleView();
    void setupPager();
    std::shared_ptr<LQVevOzevRichBoardView> makeBoard(int boardType, int page);
    void rankArrived(int page, const QString &rank);
    void showRank(const QString &rank);
    void selectTab(int page);
    qreal pagerWidth() const;
    void scrollViewDidScroll(ui::ScrollView &scrollView) override;

    const QStringList m_btnArr { QStringLiteral("魅力"), QStringLiteral("富豪"),
        QStringLiteral("家族") };
    int m_type = Charm;
    int m_selectedIndex = 1;
    int m_shownTab = -1;
    QString m_myRank;
    std::shared_ptr<ui::View> m_titleView;
    std::array<std::shared_ptr<ui::Button>, 3> m_tabs; // charm, rich, family
    std::shared_ptr<ui::View> m_indicator;
    std::shared_ptr<ui::Label> m_myRankLabel;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<LQVevOzevRichBoardView> m_popularityBoardView;
    std::shared_ptr<LQVevOzevRichBoardView> m_richBoardView;
    LQBoardSlots::FamilyBoard m_family;
    platform::TimerHandle m_myRankTimer;
    platform::Guard m_guard;
};
