#pragma once

#include "LQYaoXinModel.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// The message centre's request: the newest messages of the user's own room and
// of the rooms the user follows, as conversation rows ("vevozevChat" + room id).
class LQYaoXinHttpHelper
{
public:
    using Rows = QList<std::shared_ptr<LQYaoXinModel>>;
    using RowsSuccess = std::function<void(const Rows &rows)>;
    using MessageFailure = std::function<void(const QString &msg)>;

    static inline const QString kRoomChatPrefix = QStringLiteral("vevozevChat");

    // "sync/roommsg.html": the own room's row first, then the followed rooms in
    // the reply's order, each unread "1".
    static void getRoomNewMessageWithSuccess(RowsSuccess success, MessageFailure failure);
    // The rows of a reply of code 1 ("myRoom", "likeRoom"); a followed room of
    // type 7 (a red-packet notice) reads "[红包消息]".
    static Rows roomRowsFromReply(const QVariantMap &reply);
};
