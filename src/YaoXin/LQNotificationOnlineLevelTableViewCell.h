#pragma once

#include "LQOfficialCardCell.h"

#include <array>

// Type 14, an online level: title, time, two name and value lines and the
// content as an info text.
class LQNotificationOnlineLevelTableViewCell : public LQOfficialCardCell {
public:
    static inline const QString kReuseId = QStringLiteral("LQNotificationOnlineLevelTableViewCell");
    static constexpr qreal kHeight = 207;

    explicit LQNotificationOnlineLevelTableViewCell(const QString &reuseIdentifier = kReuseId);
    static qreal getHeightWithModel(const LQOfficialMessageModel &) { return kHeight; }

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::Label &timeLabel() const { return *m_timeLabel; }
    ui::Label &itemsNameLabel(int line) const { return *m_names.at(line); }
    ui::Button &itemsValueButton(int line) const { return *m_values.at(line); }
    ui::Label &infoLabel() const { return *m_infoLabel; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_timeLabel;
    std::array<std::shared_ptr<ui::Label>, 2> m_names;
    std::array<std::shared_ptr<ui::Button>, 2> m_values;
    std::shared_ptr<ui::Label> m_infoLabel;
};
