#pragma once

#include "LQOfficialCardCell.h"

// Type 3, the update notice: title, the server's time text, the content, the
// first item's "cont" as details and the update button. Both texts are set at
// every fill, so a reused cell never keeps an earlier message's text.
class LQOfficialUpdateTableViewCell : public LQOfficialCardCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQOfficialUpdateTableViewCell");
    static constexpr qreal kFixedHeight = 159;

    explicit LQOfficialUpdateTableViewCell(const QString &reuseIdentifier = kReuseId);
    // ceil(content height + details height + 159); an empty text adds nothing.
    static qreal getHeightWithModel(const LQOfficialMessageModel &model);
    // Line spacing 3, black, 16 points.
    static ui::AttributedString getContentAttributedString(const QString &text);
    // Line spacing 5, "#61646B", 16 points.
    static ui::AttributedString getContAttributedString(const QString &text);

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::Label &timeLabel() const { return *m_timeLabel; }
    ui::Label &contentLabel() const { return *m_contentLabel; }
    ui::Label &contLabel() const { return *m_contLabel; }
    ui::Button &updateButton() const { return *m_updateButton; }
    std::function<void()> clickUpdateButtonBlock;
    void onUpdateButtonAction();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_timeLabel;
    std::shared_ptr<ui::Label> m_contentLabel;
    std::shared_ptr<ui::Label> m_contLabel;
    std::shared_ptr<ui::Button> m_updateButton;
};
