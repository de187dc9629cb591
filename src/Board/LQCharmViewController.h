#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQVevOzevRichBoardView.h"

class LQMyRangeButton;

// "魅力榜": the total charm board with the user's bar; the bar scrolls to the
// user's place, or opens the charm neighbourhood page for a place above 30.
class LQCharmViewController : public LQBaseViewController
{
public:
    static constexpr int kBoardType = 11;
    static constexpr qreal kBarHeight = 40;
    static constexpr qreal kNavigationHeight = 64;
    static constexpr qreal kBarSlideSec = 0.5;
    static inline const QString kNetworkError = QStringLiteral("网络出错");

    LQCharmViewController();
    ~LQCharmViewController() override;

    void onClickMyRangeBtn();
    void scrollToMyRank();

    LQVevOzevRichBoardView *popularityView() const { return m_popularityView.get(); }
    const QString &myRank() const { return m_myRank; }
    const QString &datakey() const { return m_datakey; }
    const LQVevOzevRichBoardView::RowList &dataModels() const { return m_dataModels; }
    LQMyRangeButton *rankButton() const { return m_rankButton.get(); }

protected:
    void viewDidLoad() override;

private:
    void initTableView();
    void initMyButton();

    std::shared_ptr<LQVevOzevRichBoardView> m_popularityView;
    QString m_myRank;
    QString m_datakey;
    LQVevOzevRichBoardView::RowList m_dataModels;
    std::shared_ptr<LQMyRangeButton> m_rankButton;
    platform::Guard m_guard;
};
