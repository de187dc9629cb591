/*
 * Turns the type text of a message into the kind of row that draws it, by way of a lenient number
 * reader that reports no errors.
 */
#include "LQOfficialMessageModel.h"

LQOfficialMessageModel::RowKind LQOfficialMessageModel::rowKindOfType(const QString &type)
{
    // Text such as "abc" reads as 0 and so gives MultiLine, not Empty.
    switch (integerValue(type)) {
    case -1:
        return RowKind::Time;
    case 0:
    case 10:
    case 11:
        return RowKind::MultiLine;
    case 1:
        return RowKind::SingleLine;
    case 2:
        return RowKind::Image;
    case 3:
        return RowKind::Update;
    case 4:
    case 5:
        return RowKind::Recharge;
    case 6:
        return RowKind::GuardChange;
    case 7:
        return RowKind::LiveEnd;
    case 8:
    case 12:
        return RowKind::RankChange;
    case 9:
        return RowKind::RichLevel;
    case 14:
        return RowKind::OnlineLevel;
    default:
        return RowKind::Empty;
    }
}

qint64 LQOfficialMessageModel::integerValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    // One sign at most is taken: "-1" gives -1, while "--1" stops at the second sign and gives 0.
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 value = 0;
    constexpr qint64 kCap = 1'000'000'000'000'000'000;
    // Only the digits 0 to 9 count; digits of other scripts end the number.
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        if (value < kCap)
            value = value * 10 + (text.at(i).unicode() - u'0');
    }
    return negative ? -value : value;
}
