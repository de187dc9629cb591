#pragma once

#include "LQBoardHttpHelper.h"

#include <QString>

// What each board type means to a board list: its cache key, its request,
// whether it pages further and its empty text. Types: 1-4 rich total, this
// week, yesterday, today; 11-14 charm the same; 21, 22 fans this and last
// week; 31, 32 families this and last week.
class LQBoardTypes
{
public:
    // The key of the type's cached first page; none for an unknown type.
    // The spellings are the stored ones ("BoardTypeCharmDaily" is the
    // weekly charm board).
    static QString boardNameWithBoardType(int type);
    static bool isKnown(int type) { return !boardNameWithBoardType(type).isEmpty(); }
    static bool isRich(int type) { return type >= 1 && type <= 4; }
    static bool isCharm(int type) { return type >= 11 && type <= 14; }
    static bool isFans(int type) { return type == 21 || type == 22; }
    static bool isFamily(int type) { return type == 31 || type == 32; }
    // Only the total boards load a further page.
    static bool pagesFurther(int type) { return type == 1 || type == 11; }
    // The daily charm boards keep ranks up to 50 and report them on every page.
    static bool isDailyCharm(int type) { return type == 13 || type == 14; }
    static QString emptyText(int type);

    // Sends the type's request for that page; false (and a log line) for an
    // unknown type, which sends nothing.
    static bool request(int type, int page, const QString &dataKey,
        LQBoardHttpHelper::Success success, LQBoardHttpHelper::Failure failure);
};
