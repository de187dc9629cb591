#pragma once

#include "LQOfficialCardCell.h"

class LQOfficialItemLinesView;

// Types 4 and 5, a recharge: title, content and one line per item (label,
// the currency's picture, the amount in its colour).
class LQNotificationRechargeTableViewCell : public LQOfficialCardCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQNotificationRechargeTableViewCell");
    static constexpr qreal kFixedHeight = 115;

    explicit LQNotificationRechargeTableViewCell(const QString &reuseIdentifier = kReuseId);
    // ceil(28 x items + 115).
    static qreal getHeightWithModel(const LQOfficialMessageModel &model);

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::Label &contentLabel() const { return *m_contentLabel; }
    LQOfficialItemLinesView &tableView() const { return *m_tableView; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_contentLabel;
    std::shared_ptr<LQOfficialItemLinesView> m_tableView;
};
