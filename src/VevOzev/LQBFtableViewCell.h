#pragma once

#include "LQVevOzevAnchorModel.h"
#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQLiveAnimateImageView;

// A room as a large card: a header strip with the anchor's head, name in the
// level colour, level, city, sex, age and heat, then the room picture with the
// live mark and the introduction over it.
class LQBFtableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "cell2";

    explicit LQBFtableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    // Writes defaults back into the record (blank name, level 1, heat 0), as the lists expect.
    void setModel(const std::shared_ptr<LQVevOzevAnchorModel> &model);
    const std::shared_ptr<LQVevOzevAnchorModel> &model() const { return m_model; }

    ui::Label &nikeName() const { return *m_nikeName; }
    ui::Label &fansCount() const { return *m_fansCount; }
    ui::Label &introduceLb() const { return *m_introduceLb; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQVevOzevAnchorModel> m_model;
    std::shared_ptr<ui::ImageView> m_bgImgView;
    std::shared_ptr<ui::ImageView> m_userIcon;
    std::shared_ptr<ui::Label> m_nikeName;
    std::shared_ptr<ui::Label> m_levBtn;
    std::shared_ptr<ui::Label> m_address;
    std::shared_ptr<ui::Label> m_sex;
    std::shared_ptr<ui::Label> m_age;
    std::shared_ptr<ui::Label> m_fansCount;
    std::shared_ptr<ui::Label> m_onlooker;
    std::shared_ptr<ui::ImageView> m_separatorLine;
    std::shared_ptr<LQLiveAnimateImageView> m_isOnLive;
    std::shared_ptr<ui::Label> m_introduceLb;
};
