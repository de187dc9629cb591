/*
 * Builds a chat row by applying the frame's sources from weakest to strongest, so the order of the
 * calls is the order of precedence. The sender and the text clean-up come last, once no dictionary
 * can overwrite them.
 */
#include "LQSingleChatMessageFill.h"

#include "LQChatLineBound.h"
#include "Log.h"

namespace
{

constexpr int kRedPacketCommand = 2019;

// A body dictionary without any spelling of "uid".
QVariantMap withoutSender(const QVariant &dictionary)
{
    QVariantMap map = dictionary.toMap();
    for (auto it = map.begin(); it != map.end();) {
        if (it.key().compare(QLatin1String("uid"), Qt::CaseInsensitive) == 0)
            it = map.erase(it);
        else
            ++it;
    }
    return map;
}

} // namespace

void LQSingleChatMessageFill::messageModelFromModel(
    LQSingleChatMessageModel &model, const LQSocketMessageModel &frame)
{
    const QVariantMap body = frame.getJsonDict();
    if (body.contains(QStringLiteral("room")))
        model.setValueWithDict(withoutSender(body.value(QStringLiteral("room"))));
    model.cid = QString::number(frame.cid);
    model.time = QString::number(frame.time);
    model.setValueWithDict(withoutSender(body));
    model.setValueWithDict(withoutSender(body.value(QStringLiteral("userinfo"))));
    // Follows the dictionaries so that no cid key in them wins over extend1. A 2005 frame with
    // extend1 2019 gives the row cid "2019", which then meets the red packet test below.
    if (frame.cid == kPeerMessageCommand)
        model.cid = QString::number(frame.extend1);
    model.uid = frame.senderUid();
    // Shown as the filing keeps it, not only once the chat is opened again.
    model.content = LQChatLineBound::withoutNul(model.content);
    model.pwd = LQChatLineBound::withoutNul(model.pwd);
    if (model.cid.toInt() == kRedPacketCommand) {
        model.content = LQChatLineBound::bounded(model.content);
        model.pwd = LQChatLineBound::bounded(model.pwd);
    }
}
