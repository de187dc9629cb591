#pragma once

#include "LQZoneInfosModel.h"
#include "LQZoneTagButton.h"
#include "View.h"

#include <array>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui
class LQNameLevelView;
class LQUserHeaderView;

// The personal space's header: the head picture over its own blurred-free
// background, the name with its level badge, sex, age and place, the user
// number, the balances (own page only), the four counters, the live button
// and the vehicle. Tags: 1 guardians, 2 diamonds, 3 coins, 4 fans, 5 followed
// rooms, 6 level, 7 live time, 8 live room, 9 vehicle.
class LQZoneDetailView : public ui::View
{
public:
    enum Tag { Guardians = 1, Diamond, Gold, Fans, Followed, Level, LiveTime, Play, Vehicle };

    explicit LQZoneDetailView(const QRectF &frame = {});

    void updateViewWithModel(const std::shared_ptr<LQZoneInfosModel> &model, bool isMyzone);
    // The top of the background picture (-1 at rest; the pulled distance
    // when the page is pulled down, so the picture stretches over it).
    qreal detailBackgroundConstant() const { return m_backgroundConstant; }
    void setDetailBackgroundConstant(qreal constant);

    LQZoneClickBlock clickBlock;

    ui::ImageView *bgImageView() const { return m_bgImageView.get(); }
    LQUserHeaderView *headerView() const { return m_headerView.get(); }
    LQNameLevelView *nameLevelView() const { return m_nameLevelView.get(); }
    ui::Label *sexAgeLabel() const { return m_sexAgeLabel.get(); }
    ui::Label *uidLabel() const { return m_uidLabel.get(); }
    ui::View *assetView() const { return m_assetView.get(); }
    ui::Button *diamondButton() const { return m_diamondButton.get(); }
    ui::Button *goldButton() const { return m_goldButton.get(); }
    ui::Label *fansLabel() const { return m_counterLabels[0].get(); }
    ui::Label *likeNumberLabel() const { return m_counterLabels[1].get(); }
    ui::Label *levelLabel() const { return m_counterLabels[2].get(); }
    ui::Label *onliveLabel() const { return m_counterLabels[3].get(); }
    ui::Button *playButton() const { return m_playButton.get(); }
    ui::Button *motoringButton() const { return m_motoringButton.get(); }
    ui::Label *motoringNamelabel() const { return m_motoringNamelabel.get(); }
    // The control with this tag (nullptr for an unknown tag).
    ui::Button *buttonWithTag(int tag) const;

    // The texts the header writes, as rules of their own.
    static QString sexAgeText(const LQZoneInfosModel &model);
    static QString uidText(const std::shared_ptr<LQZoneInfosModel> &model);
    static QString hoursText(const QString &showTime);

    void layoutSubviews() override;

private:
    void initView();
    void initCounters();

    std::shared_ptr<ui::ImageView> m_bgImageView;
    std::shared_ptr<ui::View> m_shade;
    std::shared_ptr<LQUserHeaderView> m_headerView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
    std::shared_ptr<ui::Label> m_sexAgeLabel;
    std::shared_ptr<ui::Label> m_uidLabel;
    std::shared_ptr<ui::Button> m_guardiansButton;
    std::shared_ptr<ui::View> m_assetView;
    std::shared_ptr<ui::Button> m_diamondButton;
    std::shared_ptr<ui::Button> m_goldButton;
    std::shared_ptr<ui::View> m_counterBand;
    std::array<std::shared_ptr<ui::Button>, 4> m_counterButtons;
    std::array<std::shared_ptr<ui::Label>, 4> m_counterLabels;
    std::array<std::shared_ptr<ui::Label>, 4> m_counterCaptions;
    std::shared_ptr<ui::Button> m_playButton;
    std::shared_ptr<ui::Button> m_motoringButton;
    std::shared_ptr<ui::Label> m_motoringNamelabel;
    qreal m_backgroundConstant = -1;
    // What the pictures show, so a refill with the same keys loads nothing.
    QStringList m_shownKeys;
};
