#pragma once

#include "LQVevOzevAnchorModel.h"
#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQLiveAnimateImageView;

// A room as a row: the room picture at the left, the anchor's name in the
// level colour, sex, age and city, the followers and the live line ("正在直播",
// the date of the last show, or "没有直播").
class LQVevOzevHotTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "cell";

    explicit LQVevOzevHotTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    void setAnchor(const std::shared_ptr<LQVevOzevAnchorModel> &anchor);

    ui::Label &anchorsName() const { return *m_anchorsName; }
    ui::Label &textLastTime() const { return *m_textLastTime; }
    ui::Label &lastTime() const { return *m_lastTime; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQVevOzevAnchorModel> m_anchor;
    std::shared_ptr<ui::ImageView> m_roomPic;
    std::shared_ptr<ui::Label> m_anchorsName;
    std::shared_ptr<ui::Label> m_details;
    std::shared_ptr<ui::Label> m_fans;
    std::shared_ptr<ui::Label> m_textLastTime;
    std::shared_ptr<ui::Label> m_lastTime;
    std::shared_ptr<LQLiveAnimateImageView> m_live;
    std::shared_ptr<ui::View> m_seperator;
};
