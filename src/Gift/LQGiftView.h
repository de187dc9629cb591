#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "LQGiftDataModel.h"
#include "LQNotificationObserver.h"
#include "RunLoop.h"
#include "View.h"

#include <QVariantMap>

#include <functional>

namespace ui
{
class Button;
class CollectionView;
class PageControl;
class ViewController;
} // namespace ui
class LQGiftSendBtn;
class LQGiftViewCell;

// The one gift panel: a transparent full-screen view on the first window
// with a 270-point dark sheet at the bottom: the catalogue in pages of ten
// (two lines of five), the diamond and coin balances, the charge button and
// the send button. Room mode sends to the room's anchor, one request per
// unit, and keeps a combo going with the combo send button; chat mode sends
// to a one-to-one chat's peer. Shortage refusals offer the wallet screens.
class LQGiftView : public ui::View,
                   public ui::CollectionViewDataSource,
                   public ui::CollectionViewDelegate
{
public:
    using Gift = std::shared_ptr<LQGiftDataModel>;
    using SendHandler = std::function<void(const Gift &gift, const QString &uid)>;
    using SuccessHandler = std::function<void(const Gift &gift, const QVariantMap &changed)>;
    using FailureHandler = std::function<void(const QString &msg, int code)>;

    static constexpr qreal kSheetHeight = 270;
    static constexpr int kPageSize = 10;
    static constexpr qint64 kAlertDelayMs = 200;
    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();
    static inline const QString kSendGiftByMyselfNotification
        = QStringLiteral("notificationSendGiftByMyself");

    // What a show fixes until the next one.
    struct Show {
        bool animated = true;
        std::shared_ptr<ui::ViewController> currentController {};
        QString toUID {};
        qint64 liveType = 0;
        bool isRoomChat = true;
        SendHandler clickSendHandler {};
        SuccessHandler successHandler {};
        FailureHandler failureHandler {};
    };

    static LQGiftView *shareGiftView();
    // Drops the panel (tests, and the end of the run).
    static void resetShareGiftView();
    LQGiftView();
    ~LQGiftView() override;

    void showGiftViewWithAnimation(const Show &show);
    void showGiftViewWithAnimation(bool animated, bool isRoomChat, qint64 liveType,
        const std::shared_ptr<ui::ViewController> &current, const QString &toUID);
    // Ends a running combo and closes the panel.
    void dismissGiftViewWithAnimation(bool animated);
    // Loads the catalogue (3: from the server); failures retry up to three times.
    void requestGiftDataWithType(quint32 type);
    void setDiamondCount(const QString &diamond, const QString &coin);

    // The send button's tap: one unit in the panel's mode.
    void onClickSendBtn();
    void onClickChargeBtn();
    void onClickMyDiamondCount();
    void onClickMyCoinCount();

    bool isShow() const { return m_isShow; }
    LQGiftSendBtn *giftSendBtn() const { return m_giftSendBtn.get(); }
    const QList<Gift> &dataSource() const { return m_dataSource; }
    void setDataSource(const QList<Gift> &list);
    qint64 selectedIndex() const { return m_selectedIndex; }
    qint64 retryTime() const { return m_retryTime; }
    QString uid() const { return m_uid; }
    bool isRoomChat() const { return m_isRoomChat; }
    // A shortage alert of that kind is waiting or open.
    bool diamondAlertPending() const;
    bool coinAlertPending() const;

    ui::View *bgView() const { return m_bgView.get(); }
    ui::Button *sendBtn() const { return m_sendBtn.get(); }
    ui::Button *diamondCountBtn() const { return m_diamondCountBtn.get(); }
    ui::Button *coinCountBtn() const { return m_coinCountBtn.get(); }
    ui::Button *chargeBtn() const { return m_chargeBtn.get(); }
    ui::CollectionView *giftCollectionView() const { return m_giftCollectionView.get(); }
    ui::PageControl *pageControl() const { return m_pageControl.get(); }

    // Pages fill column by column: item p shows this index of the data.
    static int dataIndexForItem(int item);
    // The page an offset shows.
    static int pageForOffset(qreal offsetX, qreal width);

    void layoutSubviews() override;
    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

    int numberOfItemsInSection(ui::CollectionView &, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &) override;
    void didSelectItemAtIndexPath(ui::CollectionView &, const ui::IndexPath &) override;
    void scrollViewDidScroll(ui::ScrollView &) override;

private:
    struct ShortageAlert {
        platform::TimerHandle timer;
        std::weak_ptr<ui::View> alert;
        bool pending() const;
        void clear();
    };

    void initUI();
    void clearGiftView();
    void showSheet(bool animated);
    void setupIsAllowSelection(bool allowed);
    void onChoseCell(LQGiftViewCell *cell);
    void resetAllCell();
    void downloadGiftImage();
    void actionCharge();
    void actionSendGift();
    void sendGiftsWithGid(
        const QString &gid, const QString &uid, std::function<void()> endSendHandler);
    void showMyGiftSendAnimationWithGid(const QString &gid, qint64 count);
    void applyChange(const QVariantMap &changed);
    void roomFailure(const QString &msg, int code);
    void chatFailure(const QString &msg, int code);
    void showAlertViewWithDelay(int code);
    void answerShortage(int code, int index, bool roomMode);
    void openRecharge();
    void openMissionHall();
    void openCoinExchange();
    std::weak_ptr<LQGiftView> weakSelf();

    std::shared_ptr<ui::View> m_bgView;
    std::shared_ptr<ui::Button> m_diamondCountBtn;
    std::shared_ptr<ui::Button> m_coinCountBtn;
    std::shared_ptr<ui::Button> m_chargeBtn;
    std::shared_ptr<ui::Button> m_sendBtn;
    std::shared_ptr<ui::CollectionView> m_giftCollectionView;
    std::shared_ptr<ui::PageControl> m_pageControl;
    qint64 m_selectedIndex = 0;
    QList<Gift> m_dataSource;
    std::shared_ptr<LQGiftSendBtn> m_giftSendBtn;
    QString m_uid;
    std::weak_ptr<ui::ViewController> m_currentVC;
    bool m_isRoomChat = false;
    qint64 m_liveType = 0;
    SendHandler m_didSendGiftHandler;
    SuccessHandler m_didSuccessToSendGiftHandler;
    FailureHandler m_didFailToSendGiftHandler;
    bool m_isShow = false;
    ShortageAlert m_diamondAlert;
    ShortageAlert m_coinAlert;
    qint64 m_retryTime = 0;
    // The balances follow the user's details whenever they change.
    LQNotificationObserver m_userInfosObserver;
};
