#pragma once

#include "LQBaseViewController.h"

#include <QVariant>

class LQButton;
class LQRecommendedHosterView;

// The full-screen recommended-anchors page that push 5000 opens with its
// "list": the grid (it asks for the list itself when the push has none) and
// "跳过". It closes on "跳过" or once the follow succeeded.
class LQYaoxinRecommendedViewController : public LQBaseViewController
{
public:
    static inline const QString kSkipTitle = QStringLiteral("跳过");
    static constexpr QSizeF kSkipSize { 50, 30 };
    static constexpr qreal kBarsHeight = 64 + 44;

    explicit LQYaoxinRecommendedViewController(const QVariant &dataArr = {});

    const QVariant &dataArr() const { return m_dataArr; }
    LQRecommendedHosterView *recommendedView() const { return m_recommendedView.get(); }
    LQButton *skipButton() const { return m_skipButton.get(); }
    void onClickSkipBtn();

protected:
    void viewDidLoad() override;

private:
    void initNav();
    void initRecommendedView();

    QVariant m_dataArr;
    std::shared_ptr<LQRecommendedHosterView> m_recommendedView;
    std::shared_ptr<LQButton> m_skipButton;
};
