#pragma once

#include "LQMissionModel.h"
#include "TableViewCell.h"

#include <functional>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// One task of the mission hall: its icon, name, award with the currency's
// picture and the claim button, whose tag is the task id. The button
// selected means claimed or not claimable; a tap on it then does nothing.
class LQGetCoinTableViewCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("cell");
    using ClickBlock = std::function<void(int tid)>;

    explicit LQGetCoinTableViewCell(const QString &reuseIdentifier);

    void setTaskModel(const std::shared_ptr<LQMissionModel> &model);
    const std::shared_ptr<LQMissionModel> &taskModel() const { return m_taskModel; }
    // The leading offset of the row's content (the icon's x).
    void setEdgeToSupview(qreal edge);
    qreal edgeToSupview() const { return m_edge; }
    void setSeparatorX(qreal x);
    qreal separatorX() const { return m_separatorX; }

    const std::shared_ptr<ui::Button> &getCoinBtn() const { return m_getCoinBtn; }
    ui::Label *taskItem() const { return m_taskItem.get(); }
    ui::Label *taskValue() const { return m_taskValue.get(); }
    ui::ImageView *taskIcon() const { return m_taskIcon.get(); }
    ui::ImageView *coinIcon() const { return m_coinIcon.get(); }

    ClickBlock clickBlock;
    void onClickGetCoin();

    void layoutSubviews() override;

private:
    std::shared_ptr<LQMissionModel> m_taskModel;
    std::shared_ptr<ui::Button> m_getCoinBtn;
    std::shared_ptr<ui::Label> m_taskItem;
    std::shared_ptr<ui::Label> m_taskValue;
    std::shared_ptr<ui::ImageView> m_taskIcon;
    std::shared_ptr<ui::ImageView> m_coinIcon;
    std::shared_ptr<ui::View> m_separator;
    qreal m_edge = 0;
    qreal m_separatorX = 0;
};
