/*
 * Finds a birthday's sign by table lookup, with the text and date forms both ending in the
 * month-and-day form.
 */
#include "LQConstellationHelper.h"

#include "Log.h"

namespace
{
// Two characters per sign, Capricorn at both ends; one threshold digit per month.
const QString kSignNames = QStringLiteral("魔羯水瓶双鱼白羊金牛双子巨蟹狮子处女天秤天蝎射手魔羯");
const QString kThresholds = QStringLiteral("102123444543");
} // namespace

QString LQConstellationHelper::calculateConstellationWithBirthday(const QString &birthday)
{
    return calculateConstellationWithDate(
        QDate::fromString(birthday, QStringLiteral("yyyy-MM-dd")));
}

QString LQConstellationHelper::calculateConstellationWithDate(const QDate &date)
{
    return calculateConstellationWithMonth(date.month(), date.day());
}

QString LQConstellationHelper::calculateConstellationWithMonth(int month, int day)
{
    // No year is known here, so 29 February is accepted.
    const int longest = month == 2                                ? 29
        : (month == 4 || month == 6 || month == 9 || month == 11) ? 30
                                                                  : 31;
    // A text that does not parse gives an invalid QDate, whose month and day are 0, and is refused
    // here.
    if (month < 1 || month > 12 || day < 1 || day > longest) {
        LQLog(QStringLiteral("计算星座失败, 错误日期格式!"));
        return {};
    }
    // The digit plus 19 is the day the month's second sign begins. March has 2, hence 21: 21 March
    // gives index 6, "白羊", and 20 March gives 4, "双鱼". From 22 December the index is 24, the
    // repeated Capricorn at the end.
    const int threshold = kThresholds.at(month - 1).digitValue() + 19;
    const int index = 2 * month - (day < threshold ? 2 : 0);
    return kSignNames.mid(index, 2) + QStringLiteral("座");
}
