#pragma once

#include "LQOfficialNameValueCell.h"

// Type 9, a rich level: title, time and four lines from the first four
// items (a level badge, a value, a coin or diamond amount, a badge and text).
class LQNotificationRichLevelTableViewCell : public LQOfficialNameValueCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQNotificationRichLevelTableViewCell");
    static constexpr qreal kHeight = 216;

    explicit LQNotificationRichLevelTableViewCell(const QString &reuseIdentifier = kReuseId);
    static qreal getHeightWithModel(const LQOfficialMessageModel &) { return kHeight; }

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::Label &items4ContLabel() const { return *m_items4ContLabel; }
    void layoutSubviews() override;

protected:
    qreal valueWidth(int line, qreal rest) const override;

private:
    std::shared_ptr<ui::Label> m_items4ContLabel;
};
