#pragma once

#include "LQBoardModel.h"

#include "View.h"

#include <functional>

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQSexAgeButton;

// The guard board's header: the first entry's round face under a crown,
// its name, sex and age, its score and the board's silk banner. A tap
// anywhere reports through clickHandler.
class LQBoardHeaderView : public ui::View
{
public:
    explicit LQBoardHeaderView(const QRectF &frame);

    // Board type 0 (rich) or 1 (guard) also chooses the silk and the crown.
    void setIndexBoardType(int boardType, const std::shared_ptr<LQBoardModel> &model);
    void onClickHeaderView();

    std::function<void()> clickHandler;

    ui::ImageView &headerIcon() const { return *m_headerIcon; }
    ui::ImageView &crown() const { return *m_crown; }
    LQSexAgeButton &sexButton() const { return *m_sexButton; }
    ui::Label &mostNum() const { return *m_mostNum; }
    ui::ImageView &boardPic() const { return *m_boardPic; }
    ui::Label &name() const { return *m_name; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_bgImageView;
    std::shared_ptr<ui::ImageView> m_headerIcon;
    std::shared_ptr<ui::ImageView> m_crown;
    std::shared_ptr<LQSexAgeButton> m_sexButton;
    std::shared_ptr<ui::Label> m_mostNum;
    std::shared_ptr<ui::ImageView> m_boardPic;
    std::shared_ptr<ui::Label> m_name;
};
