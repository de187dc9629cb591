#pragma once

#include "LQYaoXinModel.h"
#include "TableViewCell.h"

#include <memory>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// The conversation row of a room's chat: the room's round picture and name,
// the microphone (animated while the anchor is live), the badge "我的包房" or
// "我的关注" in a randomly drawn colour, a summary of the last message, its
// time and an unread dot.
class LQBarChatTableViewCell : public ui::TableViewCell
{
public:
    static constexpr qint64 kMicCycleMs = 500;

    explicit LQBarChatTableViewCell(const QString &reuseIdentifier);

    void setModel(const std::shared_ptr<LQYaoXinModel> &model);
    const std::shared_ptr<LQYaoXinModel> &model() const { return m_model; }
    // The summary of a room's last message by its line type.
    static QString contentText(const LQYaoXinModel &model);

    ui::ImageView &headPicImageView() const { return *m_headPicImageView; }
    ui::Label &nameLabel() const { return *m_nameLabel; }
    ui::Label &contentLabel() const { return *m_contentLabel; }
    ui::Button &hotBtn() const { return *m_hotBtn; }
    ui::Button &remarkBtn() const { return *m_remarkBtn; }
    ui::ImageView &unreadDot() const { return *m_unreadDot; }
    ui::Label &timeLabel() const { return *m_timeLabel; }

    void layoutSubviews() override;

private:
    void setupHot(bool live);
    void setupRemark(bool own);

    std::shared_ptr<LQYaoXinModel> m_model;
    std::shared_ptr<ui::ImageView> m_headPicImageView;
    std::shared_ptr<ui::Label> m_nameLabel;
    std::shared_ptr<ui::Label> m_contentLabel;
    std::shared_ptr<ui::Button> m_hotBtn;
    std::shared_ptr<ui::Button> m_remarkBtn;
    std::shared_ptr<ui::ImageView> m_unreadDot;
    std::shared_ptr<ui::Label> m_timeLabel;
};
