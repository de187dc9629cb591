/*
 * Calls the makers plugged into one shared set; start-up fills it before a page asks, or the page
 * gets null members.
 */
#include "LQBoardSlots.h"

#include "Log.h"

LQBoardSlots &LQBoardSlots::shared()
{
    static LQBoardSlots instance;
    return instance;
}

void LQBoardSlots::reset()
{
    shared() = {};
}

LQBoardSlots::FamilyBoard LQBoardSlots::makeFamilyBoard(const QRectF &frame, FamilyClicked clicked)
{
    // A copy, so a maker replaced while it runs stays alive.
    if (const auto make = shared().familyBoard)
        return make(frame, std::move(clicked));
    LQLog(QStringLiteral("--->尚未接入: family board"));
    return {};
}

LQBoardSlots::FollowedRooms LQBoardSlots::makeFollowedRooms(const QRectF &frame, const QString &uid)
{
    if (const auto make = shared().followedRooms)
        return make(frame, uid);
    LQLog(QStringLiteral("--->尚未接入: followed rooms"));
    return {};
}
