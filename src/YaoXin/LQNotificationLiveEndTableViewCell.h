#pragma once

#include "LQOfficialCardCell.h"

// Type 7, the summary of a finished live: title, the first item's time text,
// onlookers ("%ld人围观"), likes and bonds ("+%ld"), the fifth item's free
// text and the content with small arrows; the button opens the gift messages.
class LQNotificationLiveEndTableViewCell : public LQOfficialCardCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQNotificationLiveEndTableViewCell");
    static constexpr qreal kFixedHeight = 220;

    explicit LQNotificationLiveEndTableViewCell(const QString &reuseIdentifier = kReuseId);
    // ceil(220 + the fifth item's text height).
    static qreal getHeightWithModel(const LQOfficialMessageModel &model);

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::Label &timeLabel() const { return *m_timeLabel; }
    ui::Label &bondLabel() const { return *m_bondLabel; }
    ui::Label &watchLabel() const { return *m_watchLabel; }
    ui::Label &likeLabel() const { return *m_likeLabel; }
    ui::Label &contentLabel() const { return *m_contentLabel; }
    ui::Label &resultLabel() const { return *m_resultLabel; }
    ui::Button &button() const { return *m_button; }
    std::function<void()> clickButtonBlock;
    void onButtonClickAction();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_timeLabel;
    std::shared_ptr<ui::Label> m_bondLabel;
    std::shared_ptr<ui::Label> m_watchLabel;
    std::shared_ptr<ui::Label> m_likeLabel;
    std::shared_ptr<ui::Label> m_contentLabel;
    std::shared_ptr<ui::Label> m_resultLabel;
    std::shared_ptr<ui::Label> m_likeCaption;
    std::shared_ptr<ui::Label> m_bondCaption;
    std::shared_ptr<ui::Button> m_button;
};
