#pragma once

#include "LQBaseModel.h"

// One official message (msgtype other than "1") or notification (msgtype "1").
// items is kept in its table as the JSON of {"items": [...]}.
class LQOfficialMessageModel : public LQBaseModel
{
public:
    LQ_TYPED_FIELDS((QString, msgtype), (QString, msgid), (QString, content), (QString, img),
        (QVariantList, items), (QString, pushid), (QString, time), (QString, title),
        (QString, type), (QString, url), (QString, pushtime))

    // The row that draws a message, chosen by type.
    enum class RowKind {
        Empty, // 13 and anything outside -1..14: a row 0 points high
        Time, // -1: the time row the reader puts before each message
        MultiLine,
        SingleLine,
        Image,
        Update,
        Recharge,
        GuardChange,
        LiveEnd,
        RankChange,
        RichLevel,
        OnlineLevel,
    };
    // type read as an integer: empty or non-numeric text counts as 0.
    static RowKind rowKindOfType(const QString &type);
    // A text's integer value as the server's numbers are read: leading blanks,
    // an optional sign, then the leading digits ("12.7" is 12, "abc" is 0).
    static qint64 integerValue(const QString &text);
    RowKind rowKind() const { return rowKindOfType(type); }
};
