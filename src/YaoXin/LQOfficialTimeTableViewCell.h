#pragma once

#include "LQOfficialCardCell.h"

// The row above each card: the push time ("MM-dd HH:mm") on a grey pill.
class LQOfficialTimeTableViewCell : public LQOfficialCardCell
{
public:
    static constexpr qreal kHeight = 44;
    static inline const QString kReuseId = QStringLiteral("LQOfficialTimeTableViewCell");

    explicit LQOfficialTimeTableViewCell(const QString &reuseIdentifier = kReuseId);
    static qreal getHeightWithModel(const LQOfficialMessageModel &) { return kHeight; }
    // A 13-digit millisecond or a 10-digit second stamp; a bad one gives "".
    static QString timeText(const QString &pushtime);

    void setDataWithModel(const LQOfficialMessageModel &model) override;
    ui::Button &timeButton() const { return *m_timeButton; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_timeButton;
};
