#pragma once

#include "LQBaseModel.h"

#include <QVariantList>

#include <memory>

// One line of a room chat: a member's text, a system row, an arrival, a host
// tip or the chat-rules notice. Built on one thread, only read once handed on.
class RoomChatModel : public LQBaseModel
{
public:
    // Kinds of line (type), as the server and the client number them.
    static constexpr int kText = 1;
    static constexpr int kEmotion = 2;
    static constexpr int kSystemRow = 12;
    static constexpr int kImage = 11;
    static constexpr int kHostTip = -19996;
    static constexpr int kArrival = -19997;
    static constexpr int kRulesNotice = -19999;

    LQ_TYPED_FIELDS((QString, ID), (QString, type), (QString, uid), (QString, sex),
        (QString, nickname), (QString, face), (QString, toUid), (QString, toNickName),
        (QString, msg), (QString, emojiId), (QString, path), (QString, bId), (QString, guid),
        (QString, gNickName), (QString, key), (QString, grabed), (QString, time),
        (QVariant, rpDetail), (QVariantList, color), (QVariantList, mark), (QVariantList, imgMark),
        (QVariantList, imgType), (QString, level), (QString, lev), (QString, danmu),
        (QString, isnew))

    int typeValue() const { return type.toInt(); }
};

using RoomChatModelPtr = std::shared_ptr<RoomChatModel>;
