#pragma once

#include "Button.h"
#include "ImageView.h"
#include "LQChatBaseCell.h"
#include "Label.h"

// A gift as a card on the sender's side: the gift's picture, "name x count"
// and the message's text. Registered with the chat list; gift rows of the
// one-to-one chat are drawn by the system cell.
class LQChatGiftCell : public LQChatBaseCell
{
public:
    static constexpr auto kReuseIdentifier = "cellGiftReuseIdentifier";
    static constexpr qreal kRowHeight = 70;

    struct GiftView {
        std::shared_ptr<ui::View> view;
        std::shared_ptr<ui::ImageView> image;
        std::shared_ptr<ui::Label> title;
        std::shared_ptr<ui::Label> describe;
        std::shared_ptr<ui::Button> button;
    };

    explicit LQChatGiftCell(const QString &reuseIdentifier = kReuseIdentifier);
    void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model) override;
    void layoutSubviews() override;

    const GiftView &leftGiftView() const { return m_left; }
    const GiftView &rightGiftView() const { return m_right; }

private:
    GiftView makeGiftView(int viewSide);

    GiftView m_left;
    GiftView m_right;
};
