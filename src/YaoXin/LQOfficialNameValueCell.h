#pragma once

#include "LQOfficialCardCell.h"

#include <vector>

// A card of a title, a time and lines of a grey name beside a black value,
// the names from the message's items (the level notices).
class LQOfficialNameValueCell : public LQOfficialCardCell
{
public:
    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::Label &timeLabel() const { return *m_timeLabel; }
    ui::Label &itemsNameLabel(int line) const { return *m_names.at(line); }
    ui::Button &itemsValueButton(int line) const { return *m_values.at(line); }
    void layoutSubviews() override;

protected:
    static constexpr qreal kLabelHeight = 22;
    static constexpr qreal kValueX = 90;

    LQOfficialNameValueCell(const QString &reuseIdentifier, int lines);
    // The title, the time and each line's name; the values are the card's own.
    void setTitleTimeAndNames(const LQOfficialMessageModel &model);
    static qreal lineY(int line);
    // A line's value spans the rest of the card unless the card says otherwise.
    virtual qreal valueWidth(int, qreal rest) const { return rest; }

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_timeLabel;
    std::vector<std::shared_ptr<ui::Label>> m_names;
    std::vector<std::shared_ptr<ui::Button>> m_values;
};
