/*
 * Turns a tap on a packet of one chat into a dialog, a detail screen or a grab request, and
 * carries the outcome back into the chat's list and the database. tryingToOpenRedPacket chooses
 * the way; a normal packet is grabbed at once, while a password packet first goes to the delegate
 * and is grabbed later through openPasswordRedPacketWithBid. Both grabs take a ticket from m_grabs
 * and end in showGrabbedNow or dealWithErrorCode. Service replies test m_guard before they touch
 * the helper, since they may arrive after it is gone. Socket notices take a separate way, from the
 * observer through noticeOfPeer to show.
 */
#include "LQSingleChatRedPacketHelper.h"

#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQOpenRedPacketView.h"
#include "LQRedPacketDetailViewController.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatSocketReciever.h"
#include "LQSocketMessageCenter.h"
#include "LQUserInfosModel.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoYouDBOperate.h"
#include "Log.h"

namespace
{

// What a dialog shows of one side of the chat. A default one has three empty strings and stands
// for a signed-out user or a friend who was not found.
struct HelperPerson {
    QString uid;
    QString nickname;
    QString face;
};

HelperPerson signedInUser()
{
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    return user ? HelperPerson { user->uid, user->nickname, user->face } : HelperPerson {};
}

// The greeting wins, and the password is the fallback: content "hi" with pwd "abc" gives "hi", an
// empty content gives "abc".
QString greetingOrPassword(const LQSingleChatMessageModel &model)
{
    return model.content.isEmpty() ? model.pwd : model.content;
}

QString replyMessage(const QVariantMap &reply)
{
    return reply.value(QStringLiteral("msg")).toString();
}

} // namespace

// A member left empty turns its request off, because the callers test info, grab and passwordGrab
// before they use them.
LQSingleChatRedPacketHelper::Requests LQSingleChatRedPacketHelper::defaultRequests()
{
    return { .info = &LQSingleChatHttpRequest::redPacketInfoForBonusId,
        .grab = &LQSingleChatHttpRequest::openRedPacketWithBonusId,
        .passwordGrab = &LQSingleChatHttpRequest::openPasswordRedPacketWithBonusId };
}

// The friend is looked up once, here, and may be null, so the dialogs test m_friendModel before
// reading a name or face from it.
LQSingleChatRedPacketHelper::LQSingleChatRedPacketHelper(
    std::weak_ptr<ui::ViewController> controller,
    std::shared_ptr<LQSingleChatDataSourceHelper> dataSourceHelper, const QString &uid)
    : m_controller(std::move(controller))
    , m_dataSourceHelper(std::move(dataSourceHelper))
    , m_uid(uid)
    , m_friendModel(LQYaoYouDBOperate::selectFriendInfosWithUid(uid))
{
    m_observer.observe(
        LQOpenRedPacketView::kDetailNotification, [this](const LQNotification &note) {
            // openGrabedRedPacket dereferences its model, so a notification that carries none
            // stops here.
            if (const auto model = note.objectAs<LQSingleChatMessagePtr>())
                openGrabedRedPacket(model);
        });
    m_observer.observe(QStringLiteral("2020"),
        LQSocketMessageCenter::pushesOnly([this](const LQNotification &note) {
            recieveRedNoticeNotification(note.objectAs<LQSocketMessagePtr>());
        }));
    m_observer.observe(QStringLiteral("2023"),
        LQSocketMessageCenter::pushesOnly([this](const LQNotification &note) {
            recieveGrabRedNoticeNotification(note.objectAs<LQSocketMessagePtr>());
        }));
}

LQSingleChatRedPacketHelper::~LQSingleChatRedPacketHelper() = default;

bool LQSingleChatRedPacketHelper::isOwn(const LQSingleChatMessageModel &model) const
{
    // The row's uid is the frame header's sender; no body field decides this.
    const QString user = signedInUser().uid;
    // Without the empty test, a signed-out user would count as the sender of a row whose uid is
    // empty too.
    return !user.isEmpty() && model.uid == user;
}

void LQSingleChatRedPacketHelper::tryingToOpenRedPacket(const LQSingleChatMessagePtr &model)
{
    if (!model || model->bid.isEmpty()) {
        LQLog(QStringLiteral("---> 打开红包错误 bid 为空"));
        return;
    }
    // toInt gives 0 for text that is no number. An empty state therefore counts as not yet
    // grabbed, while an empty type becomes 0 and ends in the unknown-type log.
    const int state = model->state.toInt();
    const int type = model->type.toInt();
    // The user's own packet returns inside this block, so it never reaches the grab requests
    // below.
    if (isOwn(*model)) {
        if (state == 0)
            showSelfRedPacketUngrabed(model);
        else if (state == 1)
            openGrabedRedPacket(model);
        else if (state == 2)
            openOvertimeRedPacket(model);
        else
            LQLog(QStringLiteral("---> 单聊查看自己的红包失败 未知 state %1").arg(model->state));
        return;
    }
    // The type matters only in state 0. State 0 with type 2 asks for the password, while state 1
    // with type 2 goes straight to the detail screen.
    if (state == 0 && type == 1)
        openNormalRedPacket(model);
    else if (state == 0 && type == 2)
        openPasswordRedPacket(model);
    else if (state == 0)
        LQLog(QStringLiteral("---> 单聊打开对方的红包失败 未知 type %1").arg(model->type));
    else if (state == 1)
        openGrabedRedPacket(model);
    else if (state == 2)
        openOvertimeRedPacket(model);
    else
        LQLog(QStringLiteral("---> 单聊打开对方的红包失败 未知 state %1").arg(model->state));
}

void LQSingleChatRedPacketHelper::showSelfRedPacketUngrabed(const LQSingleChatMessagePtr &model)
{
    const HelperPerson user = signedInUser();
    LQOpenRedPacketView::showOpenRedPacketViewWithNickName(
        { .nickname = user.nickname,
            .content = greetingOrPassword(*model),
            .face = user.face,
            .tip = LQOpenRedPacketView::kWaitingTip },
        model->bid)
        ->setSingleChatModel(model);
}

void LQSingleChatRedPacketHelper::openOvertimeRedPacket(const LQSingleChatMessagePtr &model)
{
    // Starts as the user and is replaced for a friend's packet. An unknown friend leaves the name
    // blank, which keeps the user's own name off someone else's packet.
    HelperPerson sender = signedInUser();
    if (!isOwn(*model))
        sender = m_friendModel
            ? HelperPerson { m_uid, m_friendModel->nickname, m_friendModel->face }
            : HelperPerson {};
    LQOpenRedPacketView::showOpenRedPacketViewWithNickName(
        { .nickname = sender.nickname,
            .content = greetingOrPassword(*model),
            .face = sender.face,
            .tip = LQOpenRedPacketView::kExpiredTip },
        model->bid);
}

// The amount is model->num as the row holds it; the grab replies are not read for it. The name and
// face are the friend's, since only a friend's packet is grabbed.
void LQSingleChatRedPacketHelper::showGrabbedNow(const LQSingleChatMessagePtr &model, bool password)
{
    LQOpenRedPacketView::showOpenRedPacketViewWithNickName(
        { .nickname = m_friendModel ? m_friendModel->nickname : QString(),
            .amount = model->num,
            .content = password ? model->pwd : model->content,
            .face = m_friendModel ? m_friendModel->face : QString(),
            .isDetail = true },
        model->bid)
        ->setSingleChatModel(model);
}

void LQSingleChatRedPacketHelper::openGrabedRedPacket(const LQSingleChatMessagePtr &model)
{
    if (isOwn(*model))
        showSelfRedPacketGrabed(model);
    else
        showOtherRedPacketGrabed(model);
}

void LQSingleChatRedPacketHelper::showSelfRedPacketGrabed(const LQSingleChatMessagePtr &model)
{
    // While the shared open view is showing, the detail screen is not presented over it. A
    // friend's packet has no such check.
    if (LQOpenRedPacketView::sharedOpenView()->isShow())
        return;
    QString content;
    // The type is compared as exact text here, not as a number: "01" would pass toInt elsewhere as
    // 1, but leaves the content empty here.
    if (model->type == QLatin1String("1"))
        content = model->content;
    else if (model->type == QLatin1String("2"))
        content = model->pwd;
    presentDetail(model, signedInUser().uid, m_uid, content);
}

void LQSingleChatRedPacketHelper::showOtherRedPacketGrabed(const LQSingleChatMessagePtr &model)
{
    presentDetail(model, m_uid, signedInUser().uid, greetingOrPassword(*model));
}

void LQSingleChatRedPacketHelper::presentDetail(const LQSingleChatMessagePtr &model,
    const QString &from, const QString &to, const QString &content)
{
    // The controller is held weakly, so a detail asked for after the chat screen has gone is
    // dropped.
    const auto controller = m_controller.lock();
    if (!controller)
        return;
    auto detail = LQRedPacketDetailViewController::initWithSingleChatModel(model);
    detail->fromUID = from;
    detail->toUID = to;
    detail->content = content;
    detail->num = model->num;
    detail->bid = model->bid;
    controller->presentViewController(detail, true);
}

void LQSingleChatRedPacketHelper::openNormalRedPacket(const LQSingleChatMessagePtr &model)
{
    // This method is public and so checks again for itself. A row of type 1 that carries a
    // password is turned away too, and the grab without a password is never sent for it.
    if (!model->pwd.isEmpty() || model->type.toInt() != 1) {
        LQLog(QStringLiteral("---> 打开普通红包错误，红包为口令红包"));
        return;
    }
    // Taken before either request, so a second tap during a grab asks for nothing, not even the
    // info.
    const LQInFlight::Ticket grab = m_grabs.take(model->bid);
    if (!grab)
        return;
    const std::weak_ptr<int> guard = m_guard;
    // The info and grab replies are independent and may come in either order. A failed info
    // request has no handler and does not hold up the grab.
    if (requests.info)
        requests.info(model->bid,
            [this, guard, model](const QVariantMap &reply, int) {
                if (!guard.expired())
                    writeInfo(model, reply, false);
            },
            {});
    if (!requests.grab)
        return;
    requests.grab(
        model->bid,
        [this, guard, grab, model](const QVariantMap &, int) {
            // The ticket is finished before the guard test, so each reply closes it, whether or
            // not the helper still exists.
            grab.done();
            if (guard.expired())
                return;
            showGrabbedNow(model, false);
            m_dataSourceHelper->setRedPacketState(QStringLiteral("1"), model->msgid, model->bid);
        },
        [this, guard, grab, model](const QVariantMap &reply, int code) {
            grab.done();
            if (!guard.expired())
                dealWithErrorCode(code, replyMessage(reply), model);
        });
}

void LQSingleChatRedPacketHelper::openPasswordRedPacket(const LQSingleChatMessagePtr &model)
{
    // No ticket is taken because nothing is grabbed yet; that happens once the user has sent the
    // password.
    const std::weak_ptr<int> guard = m_guard;
    if (requests.info)
        requests.info(model->bid,
            [this, guard, model](const QVariantMap &reply, int) {
                if (!guard.expired())
                    writeInfo(model, reply, true);
            },
            {});
    if (delegate)
        delegate->redPacketHelper(*this, model->pwd, model);
}

void LQSingleChatRedPacketHelper::openPasswordRedPacketWithBid(
    const QString &bid, const QString &password, const LQSingleChatMessagePtr &model)
{
    if (bid.isEmpty() || password.isEmpty() || !model) {
        LQLog(QStringLiteral("bid 或 口令为空"));
        return;
    }
    // A packet already marked grabbed is not asked for again when its password is sent once more.
    if (model->state.toInt() == 1 || !requests.passwordGrab)
        return;
    const LQInFlight::Ticket grab = m_grabs.take(bid);
    if (!grab)
        return;
    const std::weak_ptr<int> guard = m_guard;
    requests.passwordGrab(
        bid, password,
        [this, guard, grab, model, bid, password](const QVariantMap &, int) {
            grab.done();
            if (guard.expired())
                return;
            // Only a successful grab takes the password out of the data source helper; after a
            // refusal it stays there.
            m_dataSourceHelper->setRedPacketState(QStringLiteral("1"), model->msgid, bid);
            m_dataSourceHelper->removeRedPacketPassword(password);
            showGrabbedNow(model, true);
        },
        [this, guard, grab, model](const QVariantMap &reply, int code) {
            grab.done();
            if (!guard.expired())
                dealWithErrorCode(code, replyMessage(reply), model);
        });
}

bool LQSingleChatRedPacketHelper::isNewest(const LQSingleChatMessageModel &model) const
{
    const LQSingleChatMessageList &rows = m_dataSourceHelper->dataSource();
    // Walks from the end and lets the first row that is not a time row decide. With rows A, B,
    // time, only B is newest; an empty list has none.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if ((*it)->cid != LQSingleChatDataSourceHelper::kTimeRowCid)
            return (*it)->msgid == model.msgid;
    }
    return false;
}

void LQSingleChatRedPacketHelper::writeInfo(
    const LQSingleChatMessagePtr &model, const QVariantMap &reply, bool password)
{
    LQSingleChatDBOperate::updateStatusToSingleChatTableWithFid(m_uid, model);
    // An older packet leaves the conversation row's summary and time alone.
    if (!isNewest(*model))
        return;
    // A reply without this map gives an empty one: the summary is then the bare tag and the time
    // is "0". With password "abc" the summary reads "[口令红包]abc".
    const QVariantMap bonus = reply.value(QStringLiteral("bouns")).toMap();
    const QString typeId = LQYaoXinDBOperate::kSingleChatPrefix + m_uid;
    const QString summary = password
        ? QStringLiteral("[口令红包]%1").arg(bonus.value(QStringLiteral("password")).toString())
        : QStringLiteral("[红包]");
    LQYaoXinDBOperate::updateYaoXinInfosTableWithTypeId(
        typeId, { { QStringLiteral("content"), summary } });
    const qint64 time = bonus.value(QStringLiteral("createtime"))
                            .toMap()
                            .value(QStringLiteral("time"))
                            .toLongLong();
    LQYaoXinDBOperate::updateYaoXinInfosTableWithTypeId(
        typeId, { { QStringLiteral("time"), QString::number(time) } });
}

void LQSingleChatRedPacketHelper::dealWithErrorCode(
    int code, const QString &msg, const LQSingleChatMessagePtr &model)
{
    switch (code) {
    case kExpiredCode:
        // The row in memory and the one in the database are both set, so the next tap shows the
        // expired dialog without a request.
        model->state = QStringLiteral("2");
        LQSingleChatDBOperate::updateSingleChatTableWithFid(
            m_uid, model->msgid, { { QStringLiteral("state"), QStringLiteral("2") } });
        openOvertimeRedPacket(model);
        break;
    case kGrabbedCode:
        m_dataSourceHelper->setRedPacketState(QStringLiteral("1"), model->msgid, model->bid);
        // A password packet only gets the service's message, while a normal one goes on to its
        // detail screen.
        if (model->type.toInt() == 2)
            LQDialogView::showDialog(msg);
        else
            openGrabedRedPacket(model);
        break;
    // Other errors leave the state alone, so the packet can be tried again.
    default:
        LQDialogView::showDialog(msg);
        break;
    }
}

LQSingleChatMessagePtr LQSingleChatRedPacketHelper::noticeOfPeer(
    const LQSocketMessagePtr &frame) const
{
    // Another conversation's notice belongs to its own chat, not this one.
    if (!frame || m_uid.isEmpty() || QString::number(frame->uid) != m_uid)
        return nullptr;
    return LQSingleChatSocketReciever::modelFromSocketModel(*frame);
}

void LQSingleChatRedPacketHelper::recieveRedNoticeNotification(const LQSocketMessagePtr &frame)
{
    const auto notice = noticeOfPeer(frame);
    if (!notice)
        return;
    // A packet that is not among the loaded rows has no msgid to give, so its state is set by the
    // bid alone.
    if (const auto packet = m_dataSourceHelper->modelForBid(notice->bid))
        m_dataSourceHelper->setRedPacketState(QStringLiteral("1"), packet->msgid, packet->bid);
    else
        m_dataSourceHelper->setRedPacketState(QStringLiteral("1"), QString(), notice->bid);
    show(notice);
}

// Adds the notice as a row and changes no packet's state, unlike the 2020 receipt above.
void LQSingleChatRedPacketHelper::recieveGrabRedNoticeNotification(const LQSocketMessagePtr &frame)
{
    if (const auto notice = noticeOfPeer(frame))
        show(notice);
}

void LQSingleChatRedPacketHelper::show(const LQSingleChatMessagePtr &notice)
{
    m_dataSourceHelper->addModel(notice);
    m_dataSourceHelper->insertModel(notice);
}
