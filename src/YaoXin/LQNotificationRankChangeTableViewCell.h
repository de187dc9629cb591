#pragma once

#include "LQOfficialCardCell.h"

// Types 8 (the charm board) and 12 (the rich board): four lines from the
// first four items and a button to the board. Missing items or keys clear
// what they would fill; a marked range past the fourth name colours only
// what lies inside it.
class LQNotificationRankChangeTableViewCell : public LQOfficialCardCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQNotificationRankChangeTableViewCell");
    static constexpr qreal kHeight = 220;

    explicit LQNotificationRankChangeTableViewCell(const QString &reuseIdentifier = kReuseId);
    static qreal getHeightWithModel(const LQOfficialMessageModel &) { return kHeight; }

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::Label &items1NameLabel() const { return *m_items1NameLabel; }
    ui::Label &items1ContLabel() const { return *m_items1ContLabel; }
    ui::Label &items2ContLabel() const { return *m_items2ContLabel; }
    ui::Label &items3NameLabel() const { return *m_items3NameLabel; }
    ui::Label &items3ContLabel() const { return *m_items3ContLabel; }
    ui::Button &items4ContButton() const { return *m_items4ContButton; }
    std::function<void()> clickButtonBlock;
    void onButtonClickAction();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_items1NameLabel;
    std::shared_ptr<ui::Label> m_items1ContLabel;
    std::shared_ptr<ui::Label> m_items2ContLabel;
    std::shared_ptr<ui::Label> m_items3NameLabel;
    std::shared_ptr<ui::Label> m_items3ContLabel;
    std::shared_ptr<ui::Button> m_items4ContButton;
};
