#pragma once

#include "ImageView.h"
#include "LQChatBaseCell.h"
#include "Label.h"

// An invitation to a private live: a dark-bordered white bubble with the
// host's face on the sender's side, a title and a two-line text.
class LQChatLiveStreamCell : public LQChatBaseCell
{
public:
    static constexpr auto kReuseIdentifier = "cellLiveStreamReuseIdentifier";
    static constexpr qreal kRowHeight = 90;

    // min(280, screen width x 280/375), rounded up.
    static qreal bubbleWidth(qreal screenWidth);

    explicit LQChatLiveStreamCell(const QString &reuseIdentifier = kReuseIdentifier);
    void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model) override;

    ui::View &borderView() { return *m_border; }
    ui::View &bgView() { return *m_bg; }
    ui::ImageView &faceImageView() { return *m_face; }
    ui::Label &titleLabel() { return *m_title; }
    ui::Label &subtitleLabel() { return *m_subtitle; }

private:
    std::shared_ptr<ui::View> m_border;
    std::shared_ptr<ui::View> m_bg;
    std::shared_ptr<ui::ImageView> m_face;
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::Label> m_subtitle;
    qreal m_width = 0;
};
