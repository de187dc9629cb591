#pragma once

#include "LQYaoXinModel.h"
#include "TableViewCell.h"

#include <memory>

namespace ui
{
class Button;
class Label;
} // namespace ui

// What both conversation cells draw the same way: the preview (or a kept
// draft, marked "[草稿]" in red), the time label and the unread badge.
class LQYaoXinCell : public ui::TableViewCell
{
public:
    explicit LQYaoXinCell(const QString &reuseIdentifier);

    const std::shared_ptr<LQYaoXinModel> &model() const { return m_model; }
    ui::Label &contentLabel() const { return *m_contentLabel; }
    ui::Label &timeLabel() const { return *m_timeLabel; }
    ui::Button &unreadCountBtn() const { return *m_unreadCountBtn; }

    void layoutSubviews() override;

protected:
    // The left edge of the text column and the top of the title line.
    static constexpr qreal kTextX = 70;
    static constexpr qreal kTitleY = 13;
    static constexpr qreal kTitleHeight = 20;

    void keep(const std::shared_ptr<LQYaoXinModel> &model) { m_model = model; }
    // Preview, draft (chat rows), time and badge from the kept row.
    void fillCommon(bool chatRow);

private:
    std::shared_ptr<LQYaoXinModel> m_model;
    std::shared_ptr<ui::Label> m_contentLabel;
    std::shared_ptr<ui::Label> m_timeLabel;
    std::shared_ptr<ui::Button> m_unreadCountBtn;
};
