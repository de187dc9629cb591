/*
 * Each make call looks up its maker in one process-wide table and runs it through a shared helper
 * that also covers the unfilled case.
 */
#include "LQLiveRoomSlots.h"

#include "Log.h"

namespace
{

template <typename Part, typename Maker, typename... Args>
Part makeRoomPart(const Maker &maker, const char *part, Args &&...args)
{
    // An empty maker is an expected case: the result then holds null handles and empty functions,
    // so a caller has to test a function before calling it, as calling an empty std::function
    // throws.
    if (maker)
        return maker(std::forward<Args>(args)...);
    LQLog(QStringLiteral("--->尚未接入: %1").arg(QLatin1String(part)));
    return {};
}

} // namespace

LQLiveRoomSlots &LQLiveRoomSlots::shared()
{
    static LQLiveRoomSlots instance;
    return instance;
}

void LQLiveRoomSlots::reset()
{
    shared() = {};
}

LQLiveRoomSlots::ActivityCorner LQLiveRoomSlots::makeActivityCorner(const QRectF &frame)
{
    return makeRoomPart<ActivityCorner>(shared().activityCorner, "activity corner", frame);
}

LQLiveRoomSlots::FamilyPanel LQLiveRoomSlots::makeFamilyPanel(
    const QRectF &column, FamilyAnchorTapped tapped)
{
    return makeRoomPart<FamilyPanel>(
        shared().familyPanel, "family panel", column, std::move(tapped));
}

LQLiveRoomSlots::GuardianPopup LQLiveRoomSlots::showGuardianList(
    ui::View &over, const QString &uid, std::function<void(const QString &uid)> tapped)
{
    return makeRoomPart<GuardianPopup>(
        shared().guardianList, "guardian list", over, uid, std::move(tapped));
}
