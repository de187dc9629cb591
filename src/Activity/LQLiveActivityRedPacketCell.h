#pragma once

#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
class ShapeLayer;
} // namespace ui

// One grabber of a red bag: the head picture ringed in the level's colour,
// the level badge over its lower right, the nickname in the level's colour
// and the amount at the right edge.
class LQLiveActivityRedPacketCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseIdentifier = QStringLiteral("RedPacketCellReuseIdentifier");
    static inline const QString kDefaultHead = QStringLiteral("icon_head_default");

    LQLiveActivityRedPacketCell(Style style, const QString &reuseIdentifier);

    void setupCellWithNickname(const QString &nickname, const QString &faceURL,
        const QString &level, const QString &amount);
    void layoutSubviews() override;

    ui::ImageView &faceImageView() const { return *m_faceImageView; }
    ui::ShapeLayer &borderLayer() const { return *m_borderLayer; }
    ui::ImageView &levelImageView() const { return *m_levelImageView; }
    ui::Label &nicknameLabel() const { return *m_nicknameLabel; }
    ui::Label &amountLabel() const { return *m_amountLabel; }

private:
    std::shared_ptr<ui::ImageView> m_faceImageView;
    std::shared_ptr<ui::ShapeLayer> m_borderLayer;
    std::shared_ptr<ui::ImageView> m_levelImageView;
    std::shared_ptr<ui::Label> m_nicknameLabel;
    std::shared_ptr<ui::Label> m_amountLabel;
};
