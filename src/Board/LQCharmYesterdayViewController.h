#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"

#include <QDate>

class LQMyRangeButton;
class LQVevOzevRichBoardView;

// Yesterday's charm board, titled with yesterday's date; its bar scrolls to
// the user's row and does nothing while the user has no place ("暂无").
class LQCharmYesterdayViewController : public LQBaseViewController
{
public:
    static constexpr int kBoardType = 13;
    static constexpr qreal kBarHeight = 40;
    static constexpr qreal kNavigationHeight = 64;

    LQCharmYesterdayViewController();
    ~LQCharmYesterdayViewController() override;

    // "M月D日魅力榜" of the day before today.
    static QString titleForToday(const QDate &today);

    LQVevOzevRichBoardView *boardView() const { return m_boardView.get(); }
    LQMyRangeButton *myRankBtn() const { return m_myRankBtn.get(); }
    const QString &myRank() const { return m_myRank; }

protected:
    void viewDidLoad() override;

private:
    void initUI();
    void initNav();
    void initBoardView();
    void initMyRankBtn();

    std::shared_ptr<LQVevOzevRichBoardView> m_boardView;
    QString m_myRank;
    std::shared_ptr<LQMyRangeButton> m_myRankBtn;
    platform::Guard m_guard;
};
