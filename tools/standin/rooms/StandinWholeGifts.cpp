/*
 * Builds the bodies of site-wide announcements: item composes the sentence from gift and sender
 * and works out where its coloured parts lie, while notice marks only the opening of a given text.
 * Marks and colours are parallel lists, so the first colour belongs to the first mark and their
 * order must match.
 */
#include "StandinWholeGifts.h"

#include <QUuid>

namespace
{

const QString kNameColour = QStringLiteral("FFD23F");
const QString kRoomColour = QStringLiteral("7FD4FF");
const QString kGiftColour = QStringLiteral("FF7BAC");

QString freshMsgid()
{
    return QStringLiteral("whole-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// "first-last" of a part placed at offset.
QString mark(qsizetype offset, const QString &part)
{
    // Both ends are inclusive, and an empty part counts as one character so that the last position
    // never falls before the first.
    return QStringLiteral("%1-%2").arg(offset).arg(
        offset + std::max<qsizetype>(1, part.size()) - 1);
}

} // namespace

QVariantMap StandinWholeGifts::item(const QVariantMap &gift, const QVariantMap &sender)
{
    const QString from = sender.value("nickname").toString();
    const QString to = gift.value("anchor").toString();
    const QString roomId = gift.value("roomId").toString();
    const QString what
        = QStringLiteral("%1 x%2").arg(gift.value("name").toString(), gift.value("num").toString());
    // "小红 在 10202 房间送给 阿猫 丘比特 x1"
    const QString head = from + QStringLiteral(" 在 ");
    const QString middle = QStringLiteral(" 房间送给 ") + to + QLatin1Char(' ');
    const QString content = head + roomId + middle + what;
    // For the sentence above, the name gives "0-1", the room starts after the 5 characters of head
    // and gives "5-9", and the gift starts at 5 + 5 + 9 = 19 and gives "19-24". Any change to the
    // wording must go through head or middle, or the marks shift off their words.
    const QVariantMap tips { { "mark",
                                 QVariantList { mark(0, from), mark(head.size(), roomId),
                                     mark(head.size() + roomId.size() + middle.size(), what) } },
        { "color", QVariantList { kNameColour, kRoomColour, kGiftColour } } };
    QVariantMap info = gift;
    info.remove("anchor");
    info.insert("content", content);
    info.insert("tips", tips);
    return { { "content", content }, { "roomId", roomId }, { "tips", tips },
        { "user",
            QVariantMap { { "uid", sender.value("uid") }, { "nickname", from },
                { "level", sender.value("level") }, { "face", sender.value("face") } } },
        { "priority", kGiftPriority }, { "msgid", freshMsgid() }, { "info", info } };
}

// markedLength must be at least 1 and is not checked against the text; 4 gives the mark "0-3".
QVariantMap StandinWholeGifts::notice(const QString &content, int markedLength)
{
    return { { "content", content }, { "roomId", "" },
        { "tips",
            QVariantMap { { "mark", QVariantList { QStringLiteral("0-%1").arg(markedLength - 1) } },
                { "color", QVariantList { kNameColour } } } },
        { "priority", kNoticePriority }, { "msgid", freshMsgid() } };
}
