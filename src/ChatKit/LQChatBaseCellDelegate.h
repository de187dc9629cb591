#pragma once

#include "Image.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class LQChatBaseCell;
class LQSingleChatMessageModel;
class RoomChatModel;

// How every chat cell reports taps. Flag questions a delegate does not answer
// leave the cell's mark as it is (std::nullopt).
class LQChatBaseCellDelegate
{
public:
    virtual ~LQChatBaseCellDelegate() = default;

    virtual void didSelectLinkWithURL(LQChatBaseCell &, const QUrl &) { }
    virtual void didFinishLodingImage(
        LQChatBaseCell &, const ui::Image &, const std::shared_ptr<LQSingleChatMessageModel> &)
    {
    }
    virtual void didEnterRoom(LQChatBaseCell &, const QString &roomId) { }
    virtual std::optional<bool> cellDidClickFailBtnIsAllowToHide(LQChatBaseCell &)
    {
        return std::nullopt;
    }
    virtual void celldidClickCancleBlack(LQChatBaseCell &) { }
    virtual std::optional<bool> cellDidClickTextIsFailBtn(LQChatBaseCell &) { return std::nullopt; }
    virtual std::optional<bool> cellDidClickVoiceIsFailBtn(LQChatBaseCell &)
    {
        return std::nullopt;
    }
    virtual void cellClickPrivateLiveCell(LQChatBaseCell &) { }
    // A red-packet bubble was tapped.
    virtual void didClickRedPacket(
        LQChatBaseCell &, const std::shared_ptr<LQSingleChatMessageModel> &)
    {
    }
    // Room chat: a red-packet line's bubble was tapped.
    virtual void didClickRoomChatRedPacket(LQChatBaseCell &, const std::shared_ptr<RoomChatModel> &)
    {
    }
    // Room chat: the sender's portrait or name was tapped.
    virtual void cellDidClickPortraitUID(LQChatBaseCell &, const QString &uid) { }
    virtual void cellDidClickNickName(LQChatBaseCell &, const QString &nickname, const QString &uid)
    {
    }
};
