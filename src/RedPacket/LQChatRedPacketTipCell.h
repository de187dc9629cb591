#pragma once

#include "Button.h"
#include "LQChatBaseCell.h"

// A one-line notice about a red packet: the service's text, white in a small
// grey pill centred on the row, the named user's part in grey. No taps.
class LQChatRedPacketTipCell : public LQChatBaseCell
{
public:
    static constexpr auto kReuseIdentifier = "cellRedPacketTipReuseIdentifier";
    static constexpr qreal kFontSize = 10;
    static constexpr qreal kSideRoom = 30;

    explicit LQChatRedPacketTipCell(const QString &reuseIdentifier = kReuseIdentifier);

    void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model) override;
    void setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model) override;
    void layoutSubviews() override;

    ui::View &tipBackgroundView() { return *m_tipBackgroundView; }
    ui::Button &redPacketMessageBtn() { return *m_redPacketMessageBtn; }

    // The text's width in the notice font, measured once per text and kept,
    // so rows that scroll back measure nothing.
    static qreal textWidth(const QString &text);

private:
    // ranges: (start, length) of the grey parts.
    void showText(const QString &text, const QList<QPair<int, int>> &ranges);

    std::shared_ptr<ui::View> m_tipBackgroundView;
    std::shared_ptr<ui::Button> m_redPacketMessageBtn;
    qreal m_textWidth = 0;
};
