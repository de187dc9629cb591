#pragma once

#include "LQBaseViewController.h"
#include "LQChatInputViewDelegate.h"
#include "LQChatTableView.h"
#include "LQFriendInfosTableModel.h"
#include "LQInFlight.h"
#include "LQNotificationObserver.h"
#include "LQSingleChatCellManager.h"
#include "LQSingleChatDataSourceHelper.h"
#include "LQSingleChatRedPacketOpener.h"
#include "RunLoop.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

class LQChatInputView;
class LQChatPhotoViewDelegate;
class LQGiftDataModel;
class LQSingleChatSocketReciever;
class LQYaoXinModel;

// The conversation with one peer: the message table over the input bar. It
// pages back through the stored history, sends text (and pictures, voice,
// gifts and red packets), resends failed messages, keeps the unsent text as
// a draft and leads to the peer's space, the black list and private lives.
class LQSingleChatViewController : public LQBaseViewController,
                                   public LQChatInputViewDelegate,
                                   public LQSingleChatDataSourceHelperDelegate,
                                   public LQSingleChatCellManagerDelegate,
                                   public LQSingleChatRedPacketHelperDelegate,
                                   private ui::TableViewDataSource,
                                   private ui::TableViewDelegate
{
public:
    static inline const QString kServiceUid = QStringLiteral("1000");
    static inline const QString kBlockedTip = QStringLiteral("对方已被拉黑，请先取消拉黑再聊天");
    static constexpr qreal kInputHeight = 100;
    static constexpr qreal kBarsHeight = 64;
    static constexpr int kPageSize = 12;
    static constexpr qreal kPreloadOffset = -15;
    static constexpr qint64 kPreloadDelayMs = 200;
    static constexpr qint64 kResendDelayMs = 350;
    static constexpr qint64 kShortOfCoinsAlertMs = 850;
    static constexpr qint64 kRefusedForCoinsAlertMs = 500;

    // name: the peer's name as the opener knows it, the title until the
    // friend tables or the service name the peer.
    static std::shared_ptr<LQSingleChatViewController> singleChatViewControllerForUID(
        const QString &uid, const QString &name = {});
    explicit LQSingleChatViewController(const QString &uid, const QString &name = {});
    ~LQSingleChatViewController() override;

    QString uid;
    std::shared_ptr<LQFriendInfosTableModel> friendModel;
    bool isAllowPreload = true;
    bool isBlack = false;
    bool isServiceAccount = false;

    LQChatTableView *chatTableView() const { return m_chatTableView.get(); }
    LQChatInputView *chatInputView() const { return m_chatInputView.get(); }
    LQSingleChatCellManager *cellManager() const { return m_cellManager.get(); }
    LQSingleChatDataSourceHelper *dataSourceHelper() const { return m_dataSourceHelper.get(); }
    LQSingleChatSocketReciever *messageReciever() const { return m_messageReciever.get(); }
    LQSingleChatRedPacketOpener *redPacketHelper() const { return m_redPacketHelper.get(); }

    // The table's preload: the next older page 0.2 s later.
    void loadMoreData();

    // Text and the other tools of the input bar.
    void didSendMessage(LQChatInputView &input, const QString &text) override;
    void didSendEmotion(
        LQChatInputView &input, const std::shared_ptr<LQExpressionDataModel> &model) override;
    void sendVoiceData(LQChatInputView &input, const QByteArray &data, const QString &length,
        const QString &path) override;
    // A failed voice message sent again: "data", "length", "path" and "msgid"
    // of the failed one. The failed mark itself offers no sheet, so nothing
    // in the screen schedules this step.
    void resendVoiceMessage(const QVariantMap &info);
    bool inputViewDidSelectGift(LQChatInputView &input) override;
    void didSendImages(
        LQChatInputView &input, const QStringList &selected, const ImageDict &imageDict) override;
    void inputViewDidClickLive(LQChatInputView &input) override;
    void inputViewDidSelectRedPacket(LQChatInputView &input) override;
    void sendImageWithAssetsURL(const QString &assetURL, const ui::Image &image);
    void uploadImage(const ui::Image &image, const LQSingleChatMessagePtr &model);

    // The send-red-packet screen's two operations.
    void sendRedPacketWithamount(const QString &amount, const QString &message);
    void sendRedPacketWithamountPassword(const QString &amount, const QString &password);
    void redpacketErrorOperator(int code, const QString &msg);
    void showNoEnoughGoldAlert();
    // The conversation-list row of a red-packet message.
    std::shared_ptr<LQYaoXinModel> yaoXinModelFromSingleChatModel(
        const LQSingleChatMessageModel &model) const;

    // LQSingleChatRedPacketHelperDelegate: the password tip over the input.
    void redPacketHelper(LQSingleChatRedPacketOpener &, const QString &password,
        const LQSingleChatMessagePtr &model) override;

    // LQSingleChatDataSourceHelperDelegate
    void insertModel(LQSingleChatDataSourceHelper &, const LQSingleChatMessagePtr &model) override;
    void finishFetchHistoryMessage(
        LQSingleChatDataSourceHelper &, const LQSingleChatMessageList &) override;
    void finishLoadMoreData(LQSingleChatDataSourceHelper &, qint64 count) override;
    void updateDataWithModel(
        LQSingleChatDataSourceHelper &, const LQSingleChatMessagePtr &) override;

    // LQSingleChatCellManagerDelegate (failed marks, pictures, links, lives, unblocking)
    std::optional<bool> cellManagerDidClickIsFailBtn(
        LQSingleChatCellManager &, LQChatBaseCell &cell) override;
    std::optional<bool> cellManagerDidClickTextResendBtn(
        LQSingleChatCellManager &, LQChatBaseCell &cell) override;
    void cellManagerDidFinishLodingImage(LQSingleChatCellManager &, LQChatBaseCell &,
        const ui::Image &image, const std::shared_ptr<LQSingleChatMessageModel> &model) override;
    void cellManagerDidClickRedPacket(LQSingleChatCellManager &, LQChatBaseCell &,
        const std::shared_ptr<LQSingleChatMessageModel> &model) override;
    void cellManagerDidClickCancleBlack(LQSingleChatCellManager &, LQChatBaseCell &) override;
    void cellManagerDidClickURL(LQSingleChatCellManager &, const QUrl &url) override;
    void cellManagerDidClickPrivateLive(
        LQSingleChatCellManager &, const std::shared_ptr<LQSingleChatMessageModel> &model) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void searchFriend();
    void setupNavigation();
    void initChatTableView();
    void initChatInputView();
    std::shared_ptr<ui::View> makePanel(LQChatInputView &bar, int toolType);
    void setupCollaborators();
    void checkBlackList();
    void restoreDraft();
    void addServiceWelcomeMesage();
    void loadMoreDataForTimer();
    void textSendFailed(const QString &msgid, int code);
    void markRead();
    // The rows the list added, inserted; one row drawn again.
    void showInsertedRows();
    void reloadRowOfMsgid(const QString &msgid);
    void markPictureFailed(const QString &msgid);
    void resendPicture(const LQSingleChatMessagePtr &model, const ui::Image &image);
    void resendText(const LQSingleChatMessagePtr &model, const QString &text);
    // A new voice message, or a failed one again under its msgid.
    void sendVoice(const QByteArray &data, const QString &length, const QString &path,
        const QString &resentMsgid);
    // A typed text, or a failed one sent again under its msgid.
    void sendText(const QString &text, const QString &resentMsgid = {});
    void removeRow(const LQSingleChatMessagePtr &model);
    void insertModelWhenTimeOut(const LQSingleChatMessagePtr &model);
    void sendRedPacket(const QString &amount, const QString &message, const QString &password);
    void writeGiftRow(const std::shared_ptr<LQGiftDataModel> &gift);
    void openCoinExchange();
    void pushScreen(std::shared_ptr<ui::ViewController> screen);
    std::weak_ptr<LQSingleChatViewController> weakSelf();

    int numberOfRowsInSection(ui::TableView &, int) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    std::shared_ptr<LQChatTableView> m_chatTableView;
    std::shared_ptr<LQChatInputView> m_chatInputView;
    std::shared_ptr<LQSingleChatDataSourceHelper> m_dataSourceHelper;
    std::unique_ptr<LQSingleChatCellManager> m_cellManager;
    std::unique_ptr<LQSingleChatSocketReciever> m_messageReciever;
    std::unique_ptr<LQSingleChatRedPacketOpener> m_redPacketHelper;
    LQChatTableView::PreloadData m_preload;
    // Hears the photo panels for the bar; the panels live in this screen's view.
    std::unique_ptr<LQChatPhotoViewDelegate> m_photoRelay;
    bool m_isEnterZone = false;
    bool m_isEnterPrivateLive = false;
    platform::TimerHandle m_preloadTimer;
    platform::TimerHandle m_goldAlertTimer;
    // A packet's send out: a second confirm meanwhile would pay twice.
    LQInFlight m_packetSend;
    std::list<platform::TimerHandle> m_resendTimers;
    LQNotificationObserver m_observer;
    std::shared_ptr<int> m_guard = std::make_shared<int>(0);
    QString m_openerName;
};
