/*
 * Runs the one-to-one chat screen: a message table above an input bar, with the messages held by a
 * data source helper. viewDidLoad() builds the two views, then the cell manager, helper and socket
 * receiver that work on them, and only then asks for history. A text goes from the bar through
 * sendText() to the socket manager and into the helper, whose insertModel() callback shows the new
 * rows and decides whether to scroll. Send failures come back by msgid. Callbacks that may arrive
 * late check m_guard, or a weak pointer to the screen, before they touch it.
 */
#include "LQSingleChatViewController.h"

#include "LQActionSheetView.h"
#include "LQCacheDataShare.h"
#include "LQChatEmotionView.h"
#include "LQChatImageCell.h"
#include "LQChatInputView.h"
#include "LQChatPhotoView.h"
#include "LQChatTextCell.h"
#include "LQChatTextView.h"
#include "LQChatToolView.h"
#include "LQChatVoiceCell.h"
#include "LQDialogView.h"
#include "LQExpressionDataModel.h"
#include "LQNotificationCenter.h"
#include "LQPhotoSelection.h"
#include "LQRoomInfoManager.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatDraftBox.h"
#include "LQSingleChatScreenServices.h"
#include "LQSingleChatSocketManager.h"
#include "LQSingleChatSocketReciever.h"
#include "LQSocketMessageHelper.h"
#include "LQTextView.h"
#include "LQTimeHelper.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"
#include "LQWebViewController.h"
#include "LQYaoYouDBOperate.h"
#include "Log.h"
#include "NavigationController.h"
#include "Screen.h"
#include "UserText.h"

namespace
{

const QString kServiceTitle = QStringLiteral("我的客服");
const QString kWelcomeFormat = QStringLiteral("您好，%1，请问有什么可以帮到您？");
constexpr QSizeF kRightButtonSize { 50, 30 };

// The photo panel's reports go back to the bar that asked for it.
class ChatPhotoRelay final : public LQChatPhotoViewDelegate
{
public:
    // Holds the bar weakly, so a report that arrives after the bar is gone is ignored. The view
    // passed in must be an LQChatInputView, because the casts below are unchecked.
    explicit ChatPhotoRelay(std::weak_ptr<ui::View> bar)
        : m_bar(std::move(bar))
    {
    }
    void photoView(LQChatPhotoView &, ui::Button *, const QStringList &selected,
        const QHash<QString, QImage> &images) override
    {
        if (auto bar = std::static_pointer_cast<LQChatInputView>(m_bar.lock())) {
            LQChatInputViewDelegate::ImageDict dict;
            for (auto it = images.begin(); it != images.end(); ++it)
                dict.insert(it.key(), ui::Image(it.value()));
            bar->photoViewDidSend(selected, dict);
        }
    }
    void photoViewPushForward(LQChatPhotoView &) override
    {
        if (auto bar = std::static_pointer_cast<LQChatInputView>(m_bar.lock()))
            bar->photoViewPushForward();
    }

private:
    std::weak_ptr<ui::View> m_bar;
};

} // namespace

std::shared_ptr<LQSingleChatViewController>
LQSingleChatViewController::singleChatViewControllerForUID(const QString &uid, const QString &name)
{
    return std::make_shared<LQSingleChatViewController>(uid, name);
}

LQSingleChatViewController::LQSingleChatViewController(const QString &peerUid, const QString &name)
    : uid(peerUid)
    , m_openerName(name)
{
    // The name and face come from the local friend table. The service account gets a made-up entry
    // instead, so only an unknown ordinary peer is looked up over the network.
    friendModel = LQYaoYouDBOperate::selectFriendInfosWithUid(uid);
    if (uid == kServiceUid) {
        isServiceAccount = true;
        friendModel = std::make_shared<LQFriendInfosTableModel>();
        friendModel->nickname = kServiceTitle;
        friendModel->uid = kServiceUid;
    }
    if (!friendModel)
        searchFriend();
}

// The table, bar and helper are shared objects that may live on for a while, and they hold raw
// pointers to this screen, so those are cleared first. The collaborators go next, while the table
// that the cell manager refers to still exists.
LQSingleChatViewController::~LQSingleChatViewController()
{
    m_observer.removeAll();
    if (m_chatTableView) {
        m_chatTableView->setDataSource(nullptr);
        m_chatTableView->setDelegate(nullptr);
        m_chatTableView->setPreloadData(nullptr);
    }
    if (m_chatInputView)
        m_chatInputView->delegate = nullptr;
    if (m_dataSourceHelper)
        m_dataSourceHelper->delegate = nullptr;
    m_messageReciever.reset();
    m_redPacketHelper.reset();
    m_cellManager.reset();
}

// Needs a shared_ptr that already owns the screen, so it cannot be used from the constructor.
std::weak_ptr<LQSingleChatViewController> LQSingleChatViewController::weakSelf()
{
    return std::static_pointer_cast<LQSingleChatViewController>(shared_from_this());
}

void LQSingleChatViewController::searchFriend()
{
    // The constructor calls this method, when shared_from_this() does not work yet. The weak copy
    // of m_guard tells the reply whether the screen still exists.
    const std::weak_ptr<int> guard = m_guard;
    const auto &search = LQSingleChatScreenServices::shared().searchUser;
    if (!search)
        return;
    search(
        uid,
        [this, guard](const QVariantMap &user) {
            if (guard.expired())
                return;
            friendModel = std::make_shared<LQFriendInfosTableModel>();
            friendModel->setValueWithDict(user);
            // Before the view is loaded there is nothing to refresh; viewWillAppear() sets the
            // title later from the same friendModel.
            if (isViewLoaded())
                setupNavigation();
        },
        [](const QString &) { LQLog(QStringLiteral("获取用户信息失败")); });
}

void LQSingleChatViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    // The order matters: setupCollaborators() needs the table for the cell manager, and the
    // history request needs the helper with its uid, page size and delegate set.
    initChatTableView();
    initChatInputView();
    setupCollaborators();
    m_dataSourceHelper->getHistoryMessage();
    m_observer.observe(LQPhotoSelection::kDismissNotification, [this](const LQNotification &note) {
        const LQPhotoSelection selection = LQPhotoSelection::fromNotificationObject(note.object);
        LQChatInputViewDelegate::ImageDict dict;
        for (auto it = selection.imageDict.begin(); it != selection.imageDict.end(); ++it)
            dict.insert(it.key(), ui::Image(it.value()));
        m_chatInputView->showPhotoViewWithSelectedArr(selection.selectedImages, dict);
    });
    // Counted after the history request, so the greeting is added only to a service chat that has
    // no rows yet.
    if (isServiceAccount && m_dataSourceHelper->numberOfDataSource() == 0)
        addServiceWelcomeMesage();
    // Comes last because it needs the finished input bar and gives it the focus.
    restoreDraft();
}

// Runs on each appearance and again when a looked-up friend arrives. The title is the remark name,
// else the nickname, else the name the opener passed in.
void LQSingleChatViewController::setupNavigation()
{
    QString title;
    if (isServiceAccount)
        title = kServiceTitle;
    else if (friendModel)
        title = ui::UserText::name(
            friendModel->markname.isEmpty() ? friendModel->nickname : friendModel->markname);
    if (title.isEmpty())
        title = ui::UserText::name(m_openerName);
    setTitle(title);
    // Clears the button of an earlier run first, so none is left over when the stored flag below
    // is true.
    navigationItem().setRightBarButtonItems({});
    if (!LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"))
             .toBool()) {
        const std::weak_ptr<int> guard = m_guard;
        if (isServiceAccount) {
            enableNavigationRightButtonWithTitle(QStringLiteral("帮助"), [this, guard](LQButton &) {
                if (guard.expired())
                    return;
                auto help = std::make_shared<LQWebViewController>();
                help->setWebUrlString(LQServerUrls::web(QStringLiteral("app/help.html")));
                pushScreen(help);
            });
        } else {
            enableNavigationRightButtonWithTitle(QStringLiteral("空间"), [this, guard](LQButton &) {
                if (guard.expired())
                    return;
                // Set before the zone opens, so that viewWillDisappear() leaves the socket
                // receiver registered during the visit.
                m_isEnterZone = true;
                LQRouter::openZone(uid);
            });
        }
    }
    enableNavigationBackWithPopFunction(BackPop, true);
    removeBlackMaskView();
}

void LQSingleChatViewController::initChatTableView()
{
    // The same sum gives the input bar its top in initChatInputView(), so the table ends exactly
    // where the bar begins; change both together.
    const qreal height = ui::Screen::main().bounds().height() - kBarsHeight - kInputHeight;
    m_chatTableView
        = std::make_shared<LQChatTableView>(QRectF(0, 0, view()->bounds().width(), height));
    m_chatTableView->setDataSource(this);
    m_chatTableView->setDelegate(this);
    m_chatTableView->preloadOffsetY = kPreloadOffset;
    isAllowPreload = true;
    const std::weak_ptr<int> guard = m_guard;
    // Reaching the preload zone shows the spinner at once, but the older page is requested only
    // after kPreloadDelayMs.
    m_preload = std::make_shared<std::function<void(bool &)>>([this, guard](bool &) {
        if (guard.expired())
            return;
        m_chatTableView->setActivityIndicatorActivity(true);
        m_preloadTimer
            = platform::RunLoop::main().after(kPreloadDelayMs, [this] { loadMoreDataForTimer(); });
    });
    m_chatTableView->setPreloadData(m_preload);
    // Armed only once the newest page is in place.
    m_chatTableView->isAllowPreloading = false;
    view()->addSubview(m_chatTableView);
}

void LQSingleChatViewController::loadMoreDataForTimer()
{
    // Stays off until finishLoadMoreData() sets it again, so further scrolling cannot ask for the
    // same page twice.
    m_chatTableView->isAllowPreloading = false;
    // loadMoreData() comes here without passing through the preload block, so the spinner has to
    // be started here as well.
    m_chatTableView->setActivityIndicatorActivity(true);
    m_dataSourceHelper->loadMoreData();
}

void LQSingleChatViewController::loadMoreData()
{
    loadMoreDataForTimer();
}

void LQSingleChatViewController::initChatInputView()
{
    const qreal top = ui::Screen::main().bounds().height() - kBarsHeight - kInputHeight;
    m_chatInputView = LQChatInputView::chatInputViewWithFrame(
        QRectF(0, top, view()->bounds().width(), kInputHeight), LQChatInputView::SingleChat);
    m_chatInputView->controller = this;
    m_chatInputView->delegate = this;
    // The bar asks for a panel by tool type. A photo panel also gets back the pictures already
    // chosen, with each ui::Image turned into the bitmap that LQPhotoSelection holds.
    m_chatInputView->panelFactory
        = [this](LQChatInputView &bar, const LQChatInputView::PanelRequest &request) {
              auto panel = makePanel(bar, request.toolType);
              if (auto *photos = dynamic_cast<LQChatPhotoView *>(panel.get());
                  photos && !request.selectedImages.isEmpty()) {
                  LQPhotoSelection selection;
                  selection.selectedImages = request.selectedImages;
                  for (auto it = request.imageDict.begin(); it != request.imageDict.end(); ++it)
                      selection.imageDict.insert(it.key(), it.value().bitmap());
                  photos->setSelection(selection);
              }
              return panel;
          };
    const std::weak_ptr<int> guard = m_guard;
    m_chatInputView->keyboardDidHide = [this, guard] {
        if (guard.expired())
            return;
        // The rows the keyboard lifted come down with it: the list ends at
        // the input bar again, not the keyboard's height past its last row.
        LQChatTableView &table = *m_chatTableView;
        table.setContentInset({});
        // Only an offset past the new end is pulled back: at 500 with a maximum of 300 it moves to
        // 300, while a reader further up stays in place.
        const QPointF offset = table.contentOffset();
        if (offset.y() > table.maximumContentOffset().y())
            table.setContentOffset(QPointF(offset.x(), table.maximumContentOffset().y()), true);
    };
    m_chatInputView->keyboardDidShow = [this, guard](double height) {
        if (guard.expired())
            return;
        // The inset has to be set before the scroll, since it adds the room that lets the last row
        // rise above the keyboard.
        m_chatTableView->setContentInset({ 0, 0, height, 0 });
        m_chatTableView->scrollToBottomAnimate(true, true);
    };
    view()->addSubview(m_chatInputView);
    // The service account cannot be sent a live invitation or a red packet from the tool bar.
    if (isServiceAccount)
        m_chatInputView->chatToolView().disableBtnWithTypeArray(
            { LQChatToolView::Live, LQChatToolView::RedPacket });
}

// Makes the emotion or photo panel; for other tool types the result is null.
std::shared_ptr<ui::View> LQSingleChatViewController::makePanel(LQChatInputView &bar, int toolType)
{
    const QRectF frame(0, 0, view()->bounds().width(), LQChatInputView::kPanelHeight);
    if (toolType == LQChatToolView::Emotion) {
        auto emotions = std::make_shared<LQChatEmotionView>(frame);
        // The handler lives in a panel that the bar may own, so a strong pointer to the bar here
        // could keep both alive for good.
        const std::weak_ptr<ui::View> weakBar = bar.weak_from_this();
        emotions->setEmotionSelectHandler(
            [weakBar](const std::shared_ptr<LQExpressionDataModel> &model) {
                if (auto strong = std::static_pointer_cast<LQChatInputView>(weakBar.lock()))
                    strong->emotionViewDidSelect(model);
            });
        return emotions;
    }
    if (toolType == LQChatToolView::Camera) {
        auto photos = std::make_shared<LQChatPhotoView>(frame);
        // The relay is made once, for the first bar that asks, and reused for later photo panels.
        // The screen owns it, because the panel is given only a raw pointer.
        if (!m_photoRelay)
            m_photoRelay = std::make_unique<ChatPhotoRelay>(bar.weak_from_this());
        photos->setDelegate(m_photoRelay.get());
        photos->setController(shared_from_this());
        return photos;
    }
    return nullptr;
}

void LQSingleChatViewController::setupCollaborators()
{
    // Building the manager registers the cell makers, which must be done before the first history
    // rows make the table ask for cells.
    m_cellManager = std::make_unique<LQSingleChatCellManager>(*m_chatTableView);
    m_cellManager->delegate = this;
    m_dataSourceHelper = std::make_shared<LQSingleChatDataSourceHelper>();
    // The helper measures rows through this block, so heights follow the same kinds as the cells.
    // It captures nothing and needs no guard.
    m_dataSourceHelper->heightBlock = [](const LQSingleChatMessageModel &model) {
        return LQSingleChatCellManager::heightForSingleChatModel(model);
    };
    m_dataSourceHelper->uid = uid;
    m_dataSourceHelper->limits = kPageSize;
    m_dataSourceHelper->delegate = this;
    view()->addSubview(m_dataSourceHelper->downloadView());
    m_messageReciever = std::make_unique<LQSingleChatSocketReciever>(uid, m_dataSourceHelper);
    const std::weak_ptr<int> guard = m_guard;
    // Keeps isBlack in step with block and unblock events while the chat is open; sendText() reads
    // it.
    m_messageReciever->blackHandler = [this, guard] {
        if (!guard.expired())
            isBlack = true;
    };
    m_messageReciever->cancleBlackHandler = [this, guard] {
        if (!guard.expired())
            isBlack = false;
    };
    // Red packets are optional: without an installed maker, or when it returns null,
    // m_redPacketHelper stays empty and its users check for that.
    if (const auto &make = LQSingleChatScreenServices::shared().makeRedPacketHelper) {
        m_redPacketHelper = make(shared_from_this(), m_dataSourceHelper, uid);
        if (m_redPacketHelper)
            m_redPacketHelper->delegate = this;
    }
    checkBlackList();
}

// The answer may come later, and it can only set isBlack, not clear it. Until then a text still
// goes to the socket, and a refusal is handled by textSendFailed().
void LQSingleChatViewController::checkBlackList()
{
    const auto &blockList = LQSingleChatScreenServices::shared().blockList;
    if (!blockList)
        return;
    const std::weak_ptr<int> guard = m_guard;
    blockList(
        [this, guard](const QVariant &users) {
            if (guard.expired())
                return;
            for (const QVariant &user : users.toList()) {
                // Entries are compared as text, so a uid that arrives as a number matches as well.
                if (user.toString() == uid) {
                    isBlack = true;
                    break;
                }
            }
        },
        {});
}

void LQSingleChatViewController::restoreDraft()
{
    const QString draft = LQSingleChatDraftBox::draftForUid(uid);
    if (draft.isEmpty())
        return;
    LQChatTextView &row = m_chatInputView->chatTextView();
    row.textView().setText(draft);
    // The text was put in by code rather than typed, so the button is enabled explicitly.
    row.setSendBtnEnable(true);
    m_chatInputView->becomeInputViewFirstResponder();
    LQTextView &field = row.textView();
    // Shows the end of a long draft: 120 points of text in a 40-point field scroll to 80, and a
    // text that fits stays at 0.
    field.setContentOffsetY(
        std::max<qreal>(0, field.contentSize().height() - field.bounds().height()));
}

void LQSingleChatViewController::addServiceWelcomeMesage()
{
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    auto welcome = std::make_shared<LQSingleChatMessageModel>();
    // With the service's uid as sender the greeting counts as a message from the peer, and its cid
    // makes it an ordinary text row.
    welcome->uid = kServiceUid;
    welcome->content = kWelcomeFormat.arg(user ? user->nickname : QString());
    welcome->time = LQTimeHelper::getTimeStampString();
    welcome->msgid = LQSocketMessageHelper::getMessageId();
    welcome->cid = QStringLiteral("2001");
    m_dataSourceHelper->addModel(welcome);
    // Shown directly and not through insertModel(), so neither the scrolling nor the read mark of
    // a new message applies.
    showInsertedRows();
    LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(kServiceUid, welcome);
}

void LQSingleChatViewController::markRead()
{
    LQSingleChatSocketReciever::markConversationRead(uid);
}

void LQSingleChatViewController::showInsertedRows()
{
    // The helper already counts these rows, and numberOfRowsInSection() reports that count at
    // once. The table must therefore hear of them before it is updated in another way, or its row
    // count no longer matches.
    const std::vector<int> rows = m_dataSourceHelper->takeInsertedRows();
    if (rows.empty())
        return;
    std::vector<ui::IndexPath> paths;
    paths.reserve(rows.size());
    for (const int row : rows)
        paths.push_back({ 0, row });
    // Drawn at once, as a reload drew them; the rows on screen stay.
    m_chatTableView->insertRows(paths, ui::TableView::RowAnimation::None);
}

void LQSingleChatViewController::reloadRowOfMsgid(const QString &msgid)
{
    const qint64 row = m_dataSourceHelper->indexForMsgid(msgid);
    // A negative index means the message is not in the list, for example because it was removed
    // meanwhile.
    if (row >= 0)
        m_chatTableView->reloadRows({ { 0, int(row) } }, ui::TableView::RowAnimation::None);
}

void LQSingleChatViewController::didSendMessage(LQChatInputView &, const QString &text)
{
    sendText(text);
}

// resentMsgid is handed to the socket manager when a failed text is sent again. The failure
// callback holds the screen weakly, since a receipt can fail after the screen has closed.
void LQSingleChatViewController::sendText(const QString &text, const QString &resentMsgid)
{
    // A known block stops the text here with a dialog, before it is sent or listed.
    if (isBlack) {
        LQDialogView::showDialog(kBlockedTip);
        return;
    }
    const auto self = weakSelf();
    const auto model = LQSingleChatSocketManager::sendTextMessage(
        text, uid, [](const QString &) {},
        [self](const QString &msgid, qint32 code) {
            if (auto strong = self.lock())
                strong->textSendFailed(msgid, code);
        },
        resentMsgid);
    // Listing the message marks the chat read.
    if (model) {
        m_dataSourceHelper->addModel(model);
        m_dataSourceHelper->insertModel(model);
    } else {
        // Without a model no row is added, so insertModel() does not run and the read mark has to
        // be set here.
        markRead();
    }
    // Typing a password packet's password opens it.
    if (const auto packet = m_dataSourceHelper->isPasswordCorrect(text);
        packet && !packet->bid.isEmpty()) {
        if (m_redPacketHelper)
            m_redPacketHelper->openPasswordRedPacketWithBid(packet->bid, text, packet);
        else
            LQLog(QStringLiteral("--->口令红包: 打开红包尚未接入"));
    }
    m_chatInputView->chatTextView().setSendBtnEnable(false);
}

// A refusal because of a block takes the row out of the list. A lost connection or a missing
// receipt keeps it and redraws it with its fail state. Other codes change nothing.
void LQSingleChatViewController::textSendFailed(const QString &msgid, int code)
{
    if (code == LQSingleChatSocketManager::kBlockedCode) {
        // The fail state is set while the message can still be found by its msgid; after the
        // removal below it could not be.
        m_dataSourceHelper->setIsFail(true, msgid);
        // The count from before the removal bounds the index: with 5 rows, 4 can be deleted from
        // the table, and 5 or -1 is ignored.
        const qint64 before = m_dataSourceHelper->numberOfDataSource();
        const qint64 index = m_dataSourceHelper->removeModelForMsgid(msgid);
        if (index >= 0 && index < before)
            m_chatTableView->deleteRows(
                { ui::IndexPath { 0, int(index) } }, ui::TableView::RowAnimation::Right);
        return;
    }
    if (code == LQSingleChatSocketManager::kNotConnectedCode
        || code == LQSingleChatSocketManager::kNoReceiptCode) {
        m_dataSourceHelper->setIsFail(true, msgid);
        reloadRowOfMsgid(msgid);
    }
}

void LQSingleChatViewController::didSendEmotion(
    LQChatInputView &input, const std::shared_ptr<LQExpressionDataModel> &model)
{
    // Choosing an emotion sends nothing; it adds its name in brackets to the text being typed, so
    // a name of smile becomes [smile].
    if (model)
        input.chatTextView().addEmotion(QStringLiteral("[%1]").arg(model->epname));
}

int LQSingleChatViewController::numberOfRowsInSection(ui::TableView &, int)
{
    // The table gets its data source before the helper exists, so a query during that time must
    // answer 0.
    return int(m_dataSourceHelper ? m_dataSourceHelper->numberOfDataSource() : 0);
}

ui::TableViewCell::Ptr LQSingleChatViewController::cellForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    const auto model = m_dataSourceHelper->modelAtIndex(path.row);
    // The picture is looked up by msgid, separately from the message. A null model gets a blank
    // image and ends in the manager's empty cell.
    const ui::Image image = model ? m_dataSourceHelper->imageForMsgid(model->msgid) : ui::Image();
    return m_cellManager->singleChatCellForModel(model, image, path);
}

qreal LQSingleChatViewController::heightForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    return m_dataSourceHelper->heightForCellAtIndexPath(path);
}

void LQSingleChatViewController::insertModel(
    LQSingleChatDataSourceHelper &, const LQSingleChatMessagePtr &model)
{
    // The rows go in first, so the sizes and offsets read below belong to the table with the new
    // message.
    showInsertedRows();
    LQChatTableView &table = *m_chatTableView;
    bool follow = table.isBottom();
    if (!follow && model && model->cid == QStringLiteral("2001")) {
        // A text landing within a screen of the end is followed too; its
        // height was measured when the list took it.
        const qreal h = m_dataSourceHelper->heightForMsgid(model->msgid);
        const qreal visible = table.bounds().height() - table.contentInset().bottom;
        // With an offset of 1000, a screen of 800 and a text of 60, the left side is 1860. If the
        // content is 2400 high and 600 of it is visible, the limit is 1800 and the list follows.
        // From an offset of 900 it is 1760, and the reader's place is kept.
        follow = table.contentOffset().y() + ui::Screen::main().bounds().height() + h
            >= table.contentSize().height() - visible;
    }
    if (follow)
        table.scrollToBottomAnimate(true, true);
    // A peer's row comes from the receiver, which marks the chat read once
    // the row is filed; marking now would find it not yet stored.
    if (!model || model->uid != uid)
        markRead();
}

void LQSingleChatViewController::finishFetchHistoryMessage(
    LQSingleChatDataSourceHelper &, const LQSingleChatMessageList &)
{
    m_chatTableView->reloadData();
    // Jumps to the newest message without animation, and preloading is enabled only afterwards, so
    // showing the first page does not itself request an older one.
    m_chatTableView->scrollToBottomAnimate(false, true);
    m_chatTableView->isAllowPreloading = isAllowPreload;
}

void LQSingleChatViewController::finishLoadMoreData(LQSingleChatDataSourceHelper &, qint64 count)
{
    LQChatTableView &table = *m_chatTableView;
    // The page goes in front: moving by what it added keeps every row on
    // screen where it was.
    const qreal offsetY = table.contentOffset().y();
    const qreal oldHeight = table.contentSize().height();
    // The new content height is needed below, so the layout is forced now instead of waiting for
    // the next pass.
    table.reloadData();
    table.layoutIfNeeded();
    // An empty page means there is no older history, and preloading then stays off.
    isAllowPreload = count != 0;
    // Off while the offset moves, so the jump itself starts no preload.
    table.isAllowPreloading = false;
    // With an offset of 20 and content growing from 1000 to 1600, the new offset is 620, the same
    // row as before.
    table.setContentOffset(
        QPointF(table.contentOffset().x(), offsetY + table.contentSize().height() - oldHeight));
    table.setActivityIndicatorActivity(false);
    table.isAllowPreloading = isAllowPreload;
}

void LQSingleChatViewController::updateDataWithModel(
    LQSingleChatDataSourceHelper &, const LQSingleChatMessagePtr &model)
{
    if (model)
        reloadRowOfMsgid(model->msgid);
}

// Expects viewDidLoad() to have run, since it uses the table and the receiver. Clearing the flags
// ends the exception made for the zone, so the next departure is judged afresh.
void LQSingleChatViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    setupNavigation();
    m_chatTableView->scrollToBottomAnimate(true, true);
    m_messageReciever->registerSocketNotification();
    m_isEnterZone = false;
    m_isEnterPrivateLive = false;
}

void LQSingleChatViewController::viewWillDisappear(bool animated)
{
    LQBaseViewController::viewWillDisappear(animated);
    // Announces that voice playback should stop, since the chat is going out of sight.
    LQNotificationCenter::sendNotificationWithName(LQChatVoiceCell::kVoiceStopNotification);
    markRead();
    // Stored on every departure, not only on closing; an empty field removes the saved draft.
    LQSingleChatDraftBox::storeDraft(uid, m_chatInputView->chatTextView().textView().text());
    ui::NavigationController *navigation = navigationController();
    // A screen that is only covered is still in the navigation stack; one that was popped is not,
    // and no navigation controller counts as popped too.
    const bool popped = !navigation
        || std::none_of(navigation->viewControllers().begin(), navigation->viewControllers().end(),
            [this](const auto &screen) { return screen.get() == this; });
    // A covered screen keeps its observers, because viewDidLoad() registers them only once and
    // will not run again on return.
    if (popped)
        m_observer.removeAll();
    // The receiver stays registered while the user visits a page opened under one of these flags
    // or is in a live room; otherwise it is cleared until the next viewWillAppear().
    if (!m_isEnterZone && !m_isEnterPrivateLive && !LQRoomInfoManager::shareManager()->isLiving())
        m_messageReciever->clearReciever();
}

void LQSingleChatViewController::pushScreen(std::shared_ptr<ui::ViewController> screen)
{
    // Without a navigation controller the new screen is simply dropped.
    if (ui::NavigationController *navigation = navigationController())
        navigation->pushViewController(std::move(screen), true);
}

void LQSingleChatViewController::cellManagerDidClickRedPacket(LQSingleChatCellManager &,
    LQChatBaseCell &, const std::shared_ptr<LQSingleChatMessageModel> &model)
{
    // Opening is left to the installed helper, which answers through redPacketHelper() when a
    // password has to be shown.
    if (m_redPacketHelper)
        m_redPacketHelper->tryingToOpenRedPacket(model);
    else
        LQLog(QStringLiteral("--->红包: 打开红包尚未接入"));
}

void LQSingleChatViewController::redPacketHelper(
    LQSingleChatRedPacketOpener &, const QString &password, const LQSingleChatMessagePtr &)
{
    m_chatInputView->showPassowrdTipViewWithPassword(password);
}

void LQSingleChatViewController::cellManagerDidClickCancleBlack(
    LQSingleChatCellManager &, LQChatBaseCell &)
{
    // Uses the zone flag for the blacklist page too, so the receiver is not cleared during that
    // visit.
    m_isEnterZone = true;
    LQRouter::openBlacklist();
}

void LQSingleChatViewController::cellManagerDidClickURL(LQSingleChatCellManager &, const QUrl &url)
{
    // The web screen adds the user's uid and token for the service's own hosts only.
    auto page = std::make_shared<LQWebViewController>();
    page->setWebUrlString(url.toString());
    page->setShouldShowShareBtn(true);
    page->setFrom(0);
    pushScreen(page);
}

void LQSingleChatViewController::cellManagerDidClickPrivateLive(
    LQSingleChatCellManager &, const std::shared_ptr<LQSingleChatMessageModel> &model)
{
    // The peer's uid serves as the room id, and the room key comes from the tapped message. An
    // unknown friend gives an empty image address, a missing message an empty key.
    LQRouter::openLiveRoom({ .roomId = uid,
        .imageUrl = friendModel ? friendModel->face : QString(),
        .roomKey = model ? model->roomkey : QString() });
}
