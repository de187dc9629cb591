#pragma once

#include <QDate>
#include <QString>

// The sign of the zodiac of a birthday ("白羊座"), Gregorian calendar; a null
// text for an impossible date.
class LQConstellationHelper
{
public:
    static QString calculateConstellationWithBirthday(const QString &birthday);
    static QString calculateConstellationWithDate(const QDate &date);
    static QString calculateConstellationWithMonth(int month, int day);
};
