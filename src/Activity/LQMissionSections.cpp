/*
 * Answers a table's questions from the stored kinds alone. Row counts, tasks and looks go through
 * kindInSection, which keeps the reversed order in one place; the claim's road and the scroll
 * inset depend only on their arguments.
 */
#include "LQMissionSections.h"

namespace
{

struct KindLook {
    QString claimableState;
    qreal edge;
    qreal separatorX;
};

const KindLook kDailyLook { QStringLiteral("0"), 8, 50 };
const KindLook kOtherLook { QStringLiteral("1"), -30, 12 };

} // namespace

int LQMissionSections::numberOfSections() const
{
    const int count = int(m_kinds.size());
    // Only index 0 may be left out, as it maps to the last section and shifts no other; an empty
    // kind elsewhere keeps a section without rows.
    if (count > 0 && m_kinds.first().tasks.isEmpty())
        return count - 1;
    return count;
}

const LQMissionHttpHelper::Kind &LQMissionSections::kindInSection(int section) const
{
    // With three kinds, section 0 reads index 2 and section 2 reads index 0.
    return m_kinds.at(m_kinds.size() - 1 - section);
}

int LQMissionSections::numberOfRows(int section) const
{
    return int(kindInSection(section).tasks.size());
}

LQMissionHttpHelper::MissionPtr LQMissionSections::task(int section, int row) const
{
    // A row out of range gives null, which lookAt shows as claimed.
    return kindInSection(section).tasks.value(row);
}

LQMissionSections::RowLook LQMissionSections::lookAt(int section, int row) const
{
    const bool daily = kindInSection(section).taskType == kDailyKind;
    const KindLook &kind = daily ? kDailyLook : kOtherLook;
    const auto shown = task(section, row);
    const bool lastRow = row == numberOfRows(section) - 1;
    return { .claimed = !shown || shown->state != kind.claimableState,
        .iconShown = daily,
        .edge = kind.edge,
        .separatorX = lastRow ? 0 : kind.separatorX };
}

LQMissionSections::Road LQMissionSections::claimRoad(int tid, bool claimButtonSelected)
{
    if (claimButtonSelected)
        return Road::None;
    return tid < LQMissionHttpHelper::kShareTaskLimit ? Road::Share : Road::Prize;
}

std::optional<qreal> LQMissionSections::topInsetForOffset(qreal offsetY)
{
    if (offsetY < 0)
        return std::nullopt;
    // Offset 12 gives -12; from 30 on it stays at -30.
    return -std::min(offsetY, kHeaderHeight);
}
