#include "LQVevOzevBroadcastItem.h"

#include "LQColor.h"

#include <QRegularExpression>

namespace
{

bool isObject(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

// "a-b" with a <= b, both whole numbers; anything else is no range.
std::optional<std::pair<int, int>> range(const QVariant &mark)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,6})-(\\d{1,6})$"));
    const auto match = pattern.match(mark.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const int first = match.captured(1).toInt();
    const int last = match.captured(2).toInt();
    if (last < first)
        return std::nullopt;
    return std::pair { first, last };
}

} // namespace

std::optional<LQVevOzevBroadcastItem> LQVevOzevBroadcastItem::read(const QVariantMap &body)
{
    const QVariant content = body.value("content");
    if (content.typeId() != QMetaType::QString || content.toString().isEmpty())
        return std::nullopt;
    LQVevOzevBroadcastItem item;
    item.message = content.toString();
    item.roomId = body.value("roomId").toString();
    item.msgid = body.value("msgid").toString();
    if (body.contains("priority")) {
        bool ok = false;
        const qlonglong priority = body.value("priority").toString().toLongLong(&ok);
        item.priority = ok ? int(std::clamp<qlonglong>(priority, INT_MIN, INT_MAX)) : 0;
    }
    const QVariant user = body.value("user");
    if (isObject(user))
        item.userName = user.toMap().value("nickname").toString();
    item.hasInfo = isObject(body.value("info")) && !body.value("info").toMap().isEmpty();
    const QVariant tips = body.value("tips");
    if (!isObject(tips))
        return item;
    const QVariantList marks = tips.toMap().value("mark").toList();
    const QVariantList colors = tips.toMap().value("color").toList();
    // Lists of different lengths colour nothing.
    if (marks.isEmpty() || marks.size() != colors.size())
        return item;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const auto r = range(marks.at(i));
        if (!r || r->second >= item.message.size())
            continue;
        item.runs << Run { r->first, r->second, LQColor::colorWithHex(colors.at(i).toString()) };
    }
    return item;
}
