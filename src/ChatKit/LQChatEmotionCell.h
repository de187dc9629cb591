#pragma once

#include "ImageView.h"
#include "LQChatBaseCell.h"

// An emotion message: one 50-point picture without a bubble on the sender's side.
class LQChatEmotionCell : public LQChatBaseCell
{
public:
    static constexpr auto kReuseIdentifier = "cellEmotionReuseIdentifier";

    explicit LQChatEmotionCell(const QString &reuseIdentifier = kReuseIdentifier);
    void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model) override;
    // A room line names no picture the cell can load: it keeps what it shows.
    void setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model) override;
    void layoutSubviews() override;

    ui::ImageView &emotionImageView() { return *m_emotion; }

private:
    std::shared_ptr<ui::ImageView> m_emotion;
};
