#pragma once

#include "LQOfficialNameValueCell.h"

// Type 14, an online level: title, time, two name and value lines and the
// content as an info text.
class LQNotificationOnlineLevelTableViewCell : public LQOfficialNameValueCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQNotificationOnlineLevelTableViewCell");
    static constexpr qreal kHeight = 207;

    explicit LQNotificationOnlineLevelTableViewCell(const QString &reuseIdentifier = kReuseId);
    static qreal getHeightWithModel(const LQOfficialMessageModel &) { return kHeight; }

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::Label &infoLabel() const { return *m_infoLabel; }
    void layoutSubviews() override;

private:
    static constexpr int kLines = 2;
    std::shared_ptr<ui::Label> m_infoLabel;
};
