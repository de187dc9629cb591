/*
 * Declares a list row that takes its data as a plain Row value. The detail screen registers the
 * class under kReuseIdentifier, returns kRowHeight for its rows and passes a prepared Row to
 * setRow for the index being shown.
 */
#pragma once

#include "ImageView.h"
#include "Label.h"
#include "TableViewCell.h"

// One grabber of a red packet: round face, nickname, time, amount and the
// best-luck mark.
class LQRedPacketDetailTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseIdentifier = "redpacketDetailCellReuseIdentifier";
    static constexpr qreal kRowHeight = 70;

    explicit LQRedPacketDetailTableViewCell(const QString &reuseIdentifier = kReuseIdentifier);

    // Ready-made display texts: the cell does not parse or format the time, and adds just the unit
    // to the amount.
    struct Row {
        QString face;
        QString nickname;
        QString time;
        QString amount; // coins, shown as "%1 耀币"
        // Off unless the filler sets it, so one-to-one rows carry no mark.
        bool best = false;
    };
    void setRow(const Row &row);

    ui::ImageView &portrait() { return *m_portrait; }
    ui::Label &nicknameLabel() { return *m_nicknameLabel; }
    ui::Label &timeLabel() { return *m_timeLabel; }
    ui::Label &numberLabel() { return *m_numberLabel; }
    ui::Label &bestLabel() { return *m_bestLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_portrait;
    std::shared_ptr<ui::Label> m_nicknameLabel;
    std::shared_ptr<ui::Label> m_timeLabel;
    std::shared_ptr<ui::Label> m_numberLabel;
    std::shared_ptr<ui::Label> m_bestLabel;
};
