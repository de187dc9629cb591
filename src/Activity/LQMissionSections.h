#pragma once

#include "LQMissionHttpHelper.h"

#include <optional>

// The hall's rules over its kinds of tasks, apart from any view: the kinds
// keep the reply's order and sections show them from the last to the first
// (so they stay put from one load to the next); how a row looks by its kind
// and state; which road a claim takes; the header inset for a scroll offset.
class LQMissionSections
{
public:
    static inline const QString kDailyKind = QStringLiteral("每日任务");
    static constexpr qreal kHeaderHeight = 30;

    struct RowLook {
        bool claimed = true; // the claim button selected: claimed or not claimable
        bool iconShown = false;
        qreal edge = 0; // leading offset of the row's content
        qreal separatorX = 0;
        bool operator==(const RowLook &) const = default;
    };
    enum class Road { None, Share, Prize };

    void setKinds(LQMissionHttpHelper::Kinds kinds) { m_kinds = std::move(kinds); }
    const LQMissionHttpHelper::Kinds &kinds() const { return m_kinds; }

    // One less than the kinds when the first kind (shown last) has no tasks.
    int numberOfSections() const;
    const LQMissionHttpHelper::Kind &kindInSection(int section) const;
    int numberOfRows(int section) const;
    LQMissionHttpHelper::MissionPtr task(int section, int row) const;
    RowLook lookAt(int section, int row) const;

    static Road claimRoad(int tid, bool claimButtonSelected);
    // The table's top inset for a vertical offset: headers scroll away with
    // their rows. None above the top (the inset stays as it is).
    static std::optional<qreal> topInsetForOffset(qreal offsetY);

private:
    LQMissionHttpHelper::Kinds m_kinds;
};
