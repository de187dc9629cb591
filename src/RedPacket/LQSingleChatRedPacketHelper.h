#pragma once

#include "LQFriendInfosTableModel.h"
#include "LQInFlight.h"
#include "LQNotificationObserver.h"
#include "LQSingleChatDataSourceHelper.h"
#include "LQSingleChatHttpRequest.h"
#include "LQSingleChatRedPacketOpener.h"
#include "LQSocketMessageModel.h"

namespace ui
{
class ViewController;
}

// The red-packet logic of one open one-to-one chat. A tap decides by sender,
// state and kind: the waiting or expired dialog, the detail screen, a grab
// of a normal packet (with its info), or the password tip. A sent password
// grabs its packet. The grab receipts (2020) and notices (2023) of the open
// peer join its list; another conversation's change nothing here.
class LQSingleChatRedPacketHelper : public LQSingleChatRedPacketOpener
{
public:
    using ReplySuccess = LQSingleChatHttpRequest::ReplySuccess;
    using ReplyFailure = LQSingleChatHttpRequest::ReplyFailure;
    // The service's side, replaceable in tests.
    struct Requests {
        std::function<void(const QString &bid, ReplySuccess, ReplyFailure)> info;
        std::function<void(const QString &bid, ReplySuccess, ReplyFailure)> grab;
        std::function<void(const QString &bid, const QString &password, ReplySuccess, ReplyFailure)>
            passwordGrab;
    };
    static Requests defaultRequests();

    static constexpr int kExpiredCode = -20015;
    static constexpr int kGrabbedCode = -20005;

    LQSingleChatRedPacketHelper(std::weak_ptr<ui::ViewController> controller,
        std::shared_ptr<LQSingleChatDataSourceHelper> dataSourceHelper, const QString &uid);
    ~LQSingleChatRedPacketHelper() override;

    Requests requests = defaultRequests();
    const QString &uid() const { return m_uid; }
    const std::shared_ptr<LQFriendInfosTableModel> &friendModel() const { return m_friendModel; }

    void tryingToOpenRedPacket(const LQSingleChatMessagePtr &model) override;
    void openPasswordRedPacketWithBid(
        const QString &bid, const QString &password, const LQSingleChatMessagePtr &model) override;

    void openNormalRedPacket(const LQSingleChatMessagePtr &model);
    void openPasswordRedPacket(const LQSingleChatMessagePtr &model);
    void openOvertimeRedPacket(const LQSingleChatMessagePtr &model);
    void openGrabedRedPacket(const LQSingleChatMessagePtr &model);
    void showSelfRedPacketUngrabed(const LQSingleChatMessagePtr &model);
    void showSelfRedPacketGrabed(const LQSingleChatMessagePtr &model);
    void showOtherRedPacketGrabed(const LQSingleChatMessagePtr &model);
    void dealWithErrorCode(int code, const QString &msg, const LQSingleChatMessagePtr &model);

private:
    bool isOwn(const LQSingleChatMessageModel &model) const;
    void showGrabbedNow(const LQSingleChatMessagePtr &model, bool password);
    void presentDetail(const LQSingleChatMessagePtr &model, const QString &from, const QString &to,
        const QString &content);
    void writeInfo(const LQSingleChatMessagePtr &model, const QVariantMap &reply, bool password);
    bool isNewest(const LQSingleChatMessageModel &model) const;
    // The frame as a row, when its sender (the header's uid) is the open peer.
    LQSingleChatMessagePtr noticeOfPeer(const LQSocketMessagePtr &frame) const;
    void recieveRedNoticeNotification(const LQSocketMessagePtr &frame);
    void recieveGrabRedNoticeNotification(const LQSocketMessagePtr &frame);
    void show(const LQSingleChatMessagePtr &notice);

    std::weak_ptr<ui::ViewController> m_controller;
    std::shared_ptr<LQSingleChatDataSourceHelper> m_dataSourceHelper;
    QString m_uid;
    std::shared_ptr<LQFriendInfosTableModel> m_friendModel;
    // Replies that come back after the helper went are dropped.
    std::shared_ptr<int> m_guard = std::make_shared<int>(0);
    // Grabs out, by bid: a second tap would grab twice and open the detail
    // over the opened packet on the refusal.
    LQInFlight m_grabs;
    LQNotificationObserver m_observer;
};
