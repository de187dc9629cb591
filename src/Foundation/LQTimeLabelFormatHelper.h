#pragma once

#include <QString>

// Time stamps as the short labels of chat cells, message rows, banners and
// red-packet details, in the device's time zone.
class LQTimeLabelFormatHelper
{
public:
    // A 10- or 13-digit stamp (milliseconds dropped) in `dateFormat`
    // ("yyyy-MM-dd HH:mm:ss" when empty); a null QString after logging a bad stamp.
    static QString getTimeLabelFormatWithTimestamp(const QString &stamp, const QString &dateFormat);
    // The chat label of a millisecond stamp: "HH:mm" today, "昨天" yesterday,
    // "MM-dd" before, comparing local calendar days.
    static QString getTimeLabelFormatWithTimestamp(const QString &stampMs);
};
