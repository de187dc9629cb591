#pragma once

#include "CollectionViewCell.h"
#include "LQVevOzevAnchorModel.h"

namespace ui
{
class Label;
}
class LQLiveAnimateImageView;
class LQRadioButton;

// A spare grid card with the anchor's nickname, level and the live mark
// (blinking only while the anchor is live).
class LQVevOzevHomeCollectionViewCell : public ui::CollectionViewCell
{
public:
    explicit LQVevOzevHomeCollectionViewCell(const QRectF &frame = {});

    void setModel(const std::shared_ptr<LQVevOzevAnchorModel> &model);
    const std::shared_ptr<LQVevOzevAnchorModel> &model() const { return m_model; }

    LQLiveAnimateImageView &onLineView() const { return *m_onLineView; }
    ui::Label &nikeName() const { return *m_nikeName; }
    LQRadioButton &levBtn() const { return *m_levBtn; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQVevOzevAnchorModel> m_model;
    std::shared_ptr<LQLiveAnimateImageView> m_onLineView;
    std::shared_ptr<ui::Label> m_nikeName;
    std::shared_ptr<LQRadioButton> m_levBtn;
};
