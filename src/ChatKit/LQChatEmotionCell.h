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
    // A room line names its emotion by the catalogue's id; the picture is the entry's.
    void setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model) override;
    void layoutSubviews() override;

    ui::ImageView &emotionImageView() { return *m_emotion; }
    // The picture key of the emotion catalogue's entry with that id; empty when none.
    static QString pictureKeyForEmotionId(const QString &emojiId);

private:
    // The default placeholder shows until the picture arrives, and stays on failure.
    void showPicture(const QString &key);

    std::shared_ptr<ui::ImageView> m_emotion;
};
