#pragma once

#include "LQOfficialCardCell.h"

#include <array>

// Type 9, a rich level: title, time and four lines from the first four
// items (a level badge, a value, a coin or diamond amount, a badge and text).
class LQNotificationRichLevelTableViewCell : public LQOfficialCardCell {
public:
    static inline const QString kReuseId = QStringLiteral("LQNotificationRichLevelTableViewCell");
    static constexpr qreal kHeight = 216;

    explicit LQNotificationRichLevelTableViewCell(const QString &reuseIdentifier = kReuseId);
    static qreal getHeightWithModel(const LQOfficialMessageModel &) { return kHeight; }

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::Label &timeLabel() const { return *m_timeLabel; }
    ui::Label &itemsNameLabel(int line) const { return *m_names.at(line); }
    ui::Button &itemsValueButton(int line) const { return *m_values.at(line); }
    ui::Label &items4ContLabel() const { return *m_items4ContLabel; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_timeLabel;
    std::array<std::shared_ptr<ui::Label>, 4> m_names;
    std::array<std::shared_ptr<ui::Button>, 4> m_values;
    std::shared_ptr<ui::Label> m_items4ContLabel;
};
