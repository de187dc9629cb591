#pragma once

#include "View.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// The line of the sliding broadcast bar: the broadcast icon at the left and,
// beside it, the area in which the announcement's labels are placed and
// scroll (clipped at its edges). The name label is kept hidden.
class LQVevOzevBottomMessageView : public ui::View
{
public:
    static constexpr qreal kIconX = 8;
    static constexpr qreal kContentGap = 5;

    LQVevOzevBottomMessageView();
    ~LQVevOzevBottomMessageView() override;

    ui::ImageView &broadcastView() const { return *m_broadcastView; }
    ui::View &messageContent() const { return *m_messageContent; }
    ui::Label &userName() const { return *m_userName; }
    // The icon's height; its width follows the picture's shape.
    qreal broadcastIconHeight() const { return m_iconHeight; }
    void setBroadcastIconHeight(qreal height);

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_broadcastView;
    std::shared_ptr<ui::View> m_messageContent;
    std::shared_ptr<ui::Label> m_userName;
    qreal m_iconHeight = 16;
};
