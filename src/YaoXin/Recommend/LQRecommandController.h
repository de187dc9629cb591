#pragma once

#include "CardStackDataSource.h"
#include "CardStackDelegate.h"
#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQRecommendedModel.h"

namespace ui
{
class BlurView;
class CardStackView;
class ImageView;
} // namespace ui
class LQButton;

// "你掉的主播吗？": recommended anchors as a stack of cards over a blurred
// picture of the current one. A card sent to the right (dragged, or the
// heart) follows its anchor; to the left (dragged, or "换一个") passes on.
// Opening the page clears the "RecommendAnchor" row's unread count, whatever
// the request's outcome. Presented in a navigation controller of its own;
// "关闭" dismisses it.
class LQRecommandController : public LQBaseViewController,
                              private ui::CardStackDataSource,
                              private ui::CardStackDelegate
{
public:
    static inline const QString kTitle = QStringLiteral("你掉的主播吗？");
    static inline const QString kCloseTitle = QStringLiteral("关闭");
    static constexpr qreal kStackTopRatio = 0.15;
    static constexpr qreal kStackExtraHeight = 20;

    LQRecommandController();
    ~LQRecommandController() override;

    void loadData();
    void popToBack();
    void moveToRight();
    void moveToLeft();

    const LQRecommendedList &dataSources() const { return m_dataSources; }
    ui::CardStackView *container() const { return m_container.get(); }
    ui::ImageView *backImageView() const { return m_backImageView.get(); }
    // The record whose picture the background shows, or -1.
    int backgroundIndex() const { return m_backgroundIndex; }
    LQButton *closeButton() const { return m_closeButton.get(); }
    // The veil under the bar's white title and "关闭", over the pale picture.
    ui::View *barScrim() const { return m_barScrim.get(); }

protected:
    void viewDidLoad() override;

private:
    void initNavigation();
    void loadUI();
    void showBackground(int index);
    void follow(const LQRecommendedPtr &model);

    int numberOfCards(ui::CardStackView &) override { return int(m_dataSources.size()); }
    ui::View::Ptr cardForIndex(ui::CardStackView &stack, int index) override;
    void cardStackDidTapCard(ui::CardStackView &, ui::View &card, int index) override;
    void cardStackDidDragAwayCard(
        ui::CardStackView &, ui::View &card, ui::CardDirection direction) override;
    void cardStackDidSendAwayCard(
        ui::CardStackView &, ui::View &card, int index, ui::CardDirection direction) override;

    LQRecommendedList m_dataSources;
    std::shared_ptr<ui::CardStackView> m_container;
    std::shared_ptr<ui::ImageView> m_backImageView;
    std::shared_ptr<ui::BlurView> m_blurView;
    std::shared_ptr<ui::View> m_barScrim;
    std::shared_ptr<LQButton> m_closeButton;
    int m_backgroundIndex = -1;
    platform::Guard m_guard;
};
