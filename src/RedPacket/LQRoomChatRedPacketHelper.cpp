/*
 * Turns the red-packet notifications of a chat room into chat lines and detail screens. The
 * constructor subscribes to four of them, and each handler first goes through accept, which drops
 * other rooms' messages and builds the line. Grabs and run-out notices then go to append, while
 * packet details are stored with the data source and shown if they were asked for through
 * shouldShowID. Tapping a used-up packet takes the stored details from its line and opens either
 * the detail screen or the too-late dialog.
 */
#include "LQRoomChatRedPacketHelper.h"

#include "Conversions.h"
#include "LQCacheDataShare.h"
#include "LQLoginCacheOperate.h"
#include "LQOpenRedPacketView.h"
#include "LQRedPacketDetailViewController.h"
#include "LQUserInfosModel.h"
#include "Log.h"
#include "ViewController.h"

namespace
{

constexpr int kRoomRedPacketInsertAnimation = 2;
constexpr quint32 kRoomRedPacketUserInfosType = 3;

// Empty when no user is signed in, so callers must keep an empty uid from matching another empty
// one.
QString roomRedPacketMyUid()
{
    const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
    return me ? me->uid : QString();
}

bool isRoomRedPacketDecimal(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

} // namespace

LQRoomChatRedPacketHelper::LQRoomChatRedPacketHelper(std::weak_ptr<ui::ViewController> controller,
    std::shared_ptr<LQRoomChatRedPacketSource> dataSourceHelper)
    : m_controller(std::move(controller))
    , m_dataSourceHelper(std::move(dataSourceHelper))
{
    m_observer.observe(
        QStringLiteral("10015"), [this](const LQNotification &n) { recieveBonusInfo(n); });
    m_observer.observe(
        QStringLiteral("10010"), [this](const LQNotification &n) { recieveGrabReply(n); });
    m_observer.observe(
        QStringLiteral("10011"), [this](const LQNotification &n) { recieveSomeoneGrabbed(n); });
    m_observer.observe(
        QStringLiteral("10035"), [this](const LQNotification &n) { recieveRunOut(n); });
}

// Looks for the uid among the guid values of the packet's grabbers. A uid that is empty or not
// made of digits is refused first, so a missing user cannot match an entry with an empty guid.
bool LQRoomChatRedPacketHelper::isGrabber(const LQRedPacketDetailModel &detail, const QString &uid)
{
    if (!isRoomRedPacketDecimal(uid))
        return false;
    for (const QVariant &entry : detail.grabedList) {
        const QVariant guid = entry.toMap().value(QStringLiteral("guid"));
        // A guid may come as text or as another type; both are brought to text before the
        // comparison.
        const QString text = guid.typeId() == QMetaType::QString
            ? guid.toString()
            : Conversions::stringWithObject(guid);
        if (text == uid)
            return true;
    }
    return false;
}

// The shared gate of the handlers. It returns true for codes 0 and 1 of this room, but builds a
// line only for 1, so callers must expect a null line after success. It also ensures that
// m_dataSourceHelper is set, which the handlers then use unchecked.
bool LQRoomChatRedPacketHelper::accept(
    const LQNotification &notification, RoomChatModelPtr &line, QVariantMap &body)
{
    const auto frame = notification.objectAs<LQSocketMessagePtr>();
    if (!frame || !m_dataSourceHelper)
        return false;
    const QString &room = m_dataSourceHelper->roomId();
    // The frame carries the room as a number, the source as text: 1024 matches "1024".
    if (room.isEmpty() || QString::number(frame->extend1) != room)
        return false; // another room's packet, or no room at all
    body = frame->getJsonDict();
    // A missing or non-numeric code reads as 0, so such a message is accepted without a line.
    const int code = body.value(QStringLiteral("code")).toString().toInt();
    if (code != 0 && code != 1)
        return false;
    line = code == 1 ? m_dataSourceHelper->roomChatModelFromSocketModel(*frame) : nullptr;
    const QVariant msg = body.value(QStringLiteral("msg"));
    // The fields in msg are applied on top of what the frame gave; anything but a dictionary
    // leaves the line as it was built.
    if (line && msg.typeId() == QMetaType::QVariantMap)
        line->setValueWithDict(msg);
    return true;
}

// Takes the null line of a code 0 message and does nothing with it, which lets the handlers call
// it unconditionally. A line without an ID is dropped as well.
void LQRoomChatRedPacketHelper::append(const RoomChatModelPtr &line)
{
    if (!line || line->ID.isEmpty())
        return;
    m_dataSourceHelper->addDataModel(line);
    m_dataSourceHelper->insertRoomChatModel(line, kRoomRedPacketInsertAnimation);
}

void LQRoomChatRedPacketHelper::recieveBonusInfo(const LQNotification &notification)
{
    RoomChatModelPtr line;
    QVariantMap body;
    if (!accept(notification, line, body))
        return;
    const auto detail
        = LQRedPacketDetailModel::initWithInfoDict(body.value(QStringLiteral("info")).toMap());
    // Stored whether or not it is shown now, so a later tap on the packet can find it.
    m_dataSourceHelper->setupRedPacketDetail(detail);
    if (!shouldShowID.isEmpty() && shouldShowID == detail->ID) {
        // Cleared before presenting, so that another reply for the same packet does not open a
        // second screen.
        shouldShowID.clear();
        presentDetail(detail);
    }
}

void LQRoomChatRedPacketHelper::recieveGrabReply(const LQNotification &notification)
{
    RoomChatModelPtr line;
    QVariantMap body;
    if (!accept(notification, line, body))
        return;
    // Runs for code 0 as well, when there is no line to append.
    LQLoginCacheOperate::getUserInfosWithType(kRoomRedPacketUserInfosType, {}, {});
    append(line);
}

void LQRoomChatRedPacketHelper::recieveSomeoneGrabbed(const LQNotification &notification)
{
    RoomChatModelPtr line;
    QVariantMap body;
    if (!accept(notification, line, body))
        return;
    // The user's own grab came back as its reply (10010).
    if (line && !line->uid.isEmpty() && line->uid == roomRedPacketMyUid())
        return;
    append(line);
}

void LQRoomChatRedPacketHelper::recieveRunOut(const LQNotification &notification)
{
    RoomChatModelPtr line;
    QVariantMap body;
    if (!accept(notification, line, body))
        return;
    // Replaces the nickname that accept gave the line by the value under "nickName", spelt with a
    // capital N. If that key is missing, the nickname becomes empty.
    if (line && !line->ID.isEmpty())
        line->nickname = body.value(QStringLiteral("msg"))
                             .toMap()
                             .value(QStringLiteral("nickName"))
                             .toString();
    append(line);
}

// Opens nothing itself: it hands the packet's text to the delegate, which is to show it as the
// password tip. Without a delegate nothing happens.
void LQRoomChatRedPacketHelper::tryingToOpenPasswordRoomChatRedPacket(const RoomChatModelPtr &model)
{
    if (!model || model->msg.isEmpty()) {
        LQLog(QStringLiteral("---> 显示口令提示失败，model 错误"));
        return;
    }
    if (delegate)
        delegate->redPacketHelperShouldShowPasswordTip(*this, model->msg);
}

void LQRoomChatRedPacketHelper::showRedPacketIsOverWithRedPacket(const RoomChatModelPtr &model)
{
    // Gives null when the line holds no details, and the tap then has no effect.
    const auto detail = model ? model->rpDetail.value<LQRedPacketDetailPtr>() : nullptr;
    if (!detail)
        return;
    // Someone who got a share sees the list of grabbers at once; others get the too-late dialog,
    // whose link leads there.
    if (isGrabber(*detail, roomRedPacketMyUid())) {
        presentDetail(detail);
        return;
    }
    // The dialog outlives the helper: its link holds what it needs.
    LQOpenRedPacketView::showRoomChatRedPacketTooLateViewWith(model,
        [controller = m_controller, source = std::weak_ptr(m_dataSourceHelper)](
            const QString &bid) {
            // Looked up when the link is tapped, so the line's current details are used. The
            // source and controller are held weakly: once either is gone, the link opens nothing.
            const auto lines = source.lock();
            const RoomChatModelPtr line = lines ? lines->modelForBonusId(bid) : nullptr;
            if (const auto found = line ? line->rpDetail.value<LQRedPacketDetailPtr>() : nullptr)
                presentDetail(controller, found);
        });
}

void LQRoomChatRedPacketHelper::presentDetail(const LQRedPacketDetailPtr &detail)
{
    presentDetail(m_controller, detail);
}

// Takes the owner as an argument, as the dialog's link calls it without a helper object.
void LQRoomChatRedPacketHelper::presentDetail(
    const std::weak_ptr<ui::ViewController> &owner, const LQRedPacketDetailPtr &detail)
{
    if (const auto controller = owner.lock())
        controller->presentViewController(
            LQRedPacketDetailViewController::initWithDetailModel(detail), true);
}
