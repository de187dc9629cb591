/*
 * Turns what the user does in the chat input bar into messages, balance changes, camera switches
 * and shares. A sent message first passes the checks for its kind, then goes into the chat list as
 * a local line and out through the socket. A bullet also takes one diamond from the cached user at
 * once, and the receipt that comes back later either brings the server's figure or causes the
 * balance to be reloaded. Gifts and shares are passed to callbacks set from outside, and are only
 * logged while those are empty.
 */
#include "LQLiveChatInputHelper.h"

#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQImageAddress.h"
#include "LQLiveChatStyle.h"
#include "LQLiveChatTableView.h"
#include "LQLoginCacheOperate.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "LQShareTipsModel.h"
#include "LQSocketBarCenter.h"
#include "LQSocketBarHelper.h"
#include "LQUserInfosModel.h"
#include "Log.h"
#include "ViewController.h"
#include "WebImageManager.h"

namespace
{
constexpr qint64 kPriceAlertDelayMs = 600;
const QString kProduct = QStringLiteral("耀耀");

// Every balance on screen shows the bullet's price at once.
void balancesChanged()
{
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("UserInfosUpdate"));
}

// May be null, so callers test it before reading a balance or level.
std::shared_ptr<LQUserInfosModel> me()
{
    return LQCacheDataShare::shareStore()->userDetailInfo();
}
} // namespace

LQLiveChatInputHelper::LQLiveChatInputHelper(
    LQLiveChatInputView &chatInputView, std::weak_ptr<ui::ViewController> controller)
    : m_chatInputView(chatInputView)
    , m_controller(std::move(controller))
{
    m_chatInputView.delegate = this;
    m_observer.observe(QStringLiteral("10002"),
        [this](const LQNotification &n) { recieveReceiptNotification(n); });
}

LQLiveChatInputHelper::~LQLiveChatInputHelper()
{
    // Another helper may have taken over the input view by now, and its registration must stay.
    if (m_chatInputView.delegate == this)
        m_chatInputView.delegate = nullptr;
}

// The server's own count: after a refused bullet the local deduction is wrong.
void LQLiveChatInputHelper::reloadBalance()
{
    LQLoginCacheOperate::refreshUserInfos();
}

// The checks for a bullet come before any change, so a refused one leaves no line in the list and
// no deduction. The list is held weakly: without it the message is still sent, just not shown
// locally.
void LQLiveChatInputHelper::chatInputView(
    LQLiveChatInputView &, const QString &message, bool isBullets)
{
    if (message.isEmpty()) {
        LQAlertView::showAlertWithTitle(
            QString(), QStringLiteral("不能发送空白消息"), QStringLiteral("确定"), {}, {});
        return;
    }
    const auto user = me();
    auto list = tableView.lock();
    if (isBullets) {
        // A missing user or a text that is not a number counts as 0 and ends in the low-balance
        // alert.
        const int diamonds = user ? user->diamond.toInt() : 0;
        if (diamonds < 1) {
            m_chatInputView.chatTextView().stopEditing();
            m_alertTimer = platform::RunLoop::main().after(kPriceAlertDelayMs, [this] {
                // The button handler gets a weak copy of the controller instead of this helper,
                // because the alert can be answered after the screen has gone. Index 1 is the
                // second button, the one that opens recharging.
                LQAlertView::showAlertWithTitle(QStringLiteral("橙钻不足"),
                    QStringLiteral("您的橙钻不足，无法发送弹幕"), QString(),
                    QVariantList { QStringLiteral("取消"), QStringLiteral("充值") },
                    [controller = m_controller](int index) {
                        if (index == 1 && controller.lock())
                            LQRouter::openRecharge();
                    });
            });
            return;
        }
        if ((user ? user->level.toInt() : 0) < LQLiveChatStyle::kBulletLevel) {
            LQDialogView::showDialog(QStringLiteral("等级不足无法发送弹幕"));
            return;
        }
        if (list)
            list->addMySentMessage(message, true);
        // No null check is needed: with no user, diamonds is 0 and the method has already
        // returned. A balance of "12" becomes "11" here.
        user->diamond = QString::number(diamonds - 1);
        balancesChanged();
    } else if (list) {
        list->addMySentMessage(message, false);
    }
    // The local line stays; a line the socket cannot carry is said so.
    if (!LQSocketBarCenter::isConnected()) {
        LQDialogView::showDialog(kNetworkError);
        if (isBullets)
            reloadBalance();
    }
    LQSocketBarHelper::socketSendTextWithMessage(message, QString(), isBullets);
    if (list)
        list->scrollToBottomAnimate(true, false);
}

void LQLiveChatInputHelper::recieveReceiptNotification(const LQNotification &notification)
{
    const auto frame = notification.objectAs<LQSocketMessagePtr>();
    if (!frame)
        return;
    const QVariantMap body = frame->getJsonDict();
    // Going through a string accepts the code as either a JSON number or text. A missing code
    // becomes 0 and is handled as a failure.
    const int code = body.value(QStringLiteral("code")).toString().toInt();
    if (code == 1) {
        const QVariant diamond
            = body.value(QStringLiteral("cv")).toMap().value(QStringLiteral("diamond"));
        const QString text
            = diamond.isValid() && !diamond.isNull() ? diamond.toString() : QString();
        // Observers are told only of a real change: if the local deduction already made "11" and
        // the receipt says "11", nothing is sent.
        if (!text.isEmpty() && me() && me()->diamond != text) {
            me()->diamond = text;
            balancesChanged();
        }
        return;
    }
    reloadBalance();
    // These two codes reload the balance like other failures but show no message.
    if (code == -100 || code == -20042)
        return;
    LQDialogView::showDialog(body.value(QStringLiteral("msg")).toString());
}

void LQLiveChatInputHelper::chatInputViewDidClickGift(LQLiveChatInputView &)
{
    if (!m_controller.lock())
        return;
    if (!openGiftPanel) {
        LQLog(QStringLiteral("礼物面板尚未接入"));
        return;
    }
    openGiftPanel(room());
}

bool LQLiveChatInputHelper::chatInputViewDidClickFlashLight(LQLiveChatInputView &)
{
    if (camera)
        camera->flashOnOff();
    return true;
}

bool LQLiveChatInputHelper::chatInputViewDidClickChangeCameraSide(LQLiveChatInputView &)
{
    if (camera)
        camera->rotateCamera();
    return true;
}

bool LQLiveChatInputHelper::chatInputViewDidClickBeauty(LQLiveChatInputView &)
{
    m_isBeautyFace = !m_isBeautyFace;
    return true;
}

bool LQLiveChatInputHelper::chatInputViewIsSwitchOnForType(LQLiveChatInputView &, int type)
{
    // Only the flash light has a state to ask for; other types report on.
    if (type != LQLiveChatInputMenuView::FlashLight)
        return true;
    const bool on = camera && camera->isTorchOn();
    LQLog(QString::number(on));
    return on;
}

int LQLiveChatInputHelper::platformForShareType(int type)
{
    // Indexed by share type, with slot 0 as filler: type 1 gives 4, type 4 gives 0. Since 0 is a
    // valid platform, only a negative result means unsupported.
    static const int kPlatforms[] = { -1, 4, 3, 2, 0, 1 };
    return type < 1 || type > 5 ? -1 : kPlatforms[type];
}

std::optional<LQLiveChatShare> LQLiveChatInputHelper::shareContentWithType(int type) const
{
    if (platformForShareType(type) < 0)
        return std::nullopt;
    const LQLiveChatRoomInfo r = room();
    // A null or differently typed template gives null here, and the defaults below then fill the
    // text, title and link.
    const auto tips = std::dynamic_pointer_cast<LQShareTipsModel>(r.isPush
            ? LQCacheDataShare::shareStore()->pusherShareTipsModel()
            : LQCacheDataShare::shareStore()->audienceShareTipsModel());
    // Takes the text by value because replace() edits in place and would otherwise alter the
    // shared template.
    const auto fill = [&](QString text) {
        return text.replace(QStringLiteral("#nickname#"), r.name)
            .replace(QStringLiteral("#uid#"), r.roomId);
    };
    LQLiveChatShare s;
    s.platform = platformForShareType(type);
    if (tips) {
        s.content = fill(tips->content);
        s.title = fill(tips->title);
        s.link = QString(tips->href).replace(QStringLiteral("#uid#"), r.roomId);
        // Both pictures are cached under their address on the image server,
        // where the configuration refresh put the template's own.
        const QString picture = tips->img == QLatin1String("#face#") ? r.face : tips->img;
        const QUrl url = LQImageAddress::urlWithSubURLString(picture);
        s.imageKey = url.isEmpty() ? QString() : ui::WebImageManager::cacheKey(url);
    }
    // Each default also covers a template that leaves just that field empty. Passing both values
    // to one arg() call keeps a "%2" inside a name from being taken as a placeholder.
    if (s.content.isEmpty())
        s.content = QStringLiteral("快来！%1正在%2直播呢，来一起嗨！").arg(r.name, kProduct);
    if (s.title.isEmpty())
        s.title = r.isPush ? QStringLiteral("%1(耀号:%2)").arg(r.name, r.roomId)
                           : QStringLiteral("怕寂寞，来%1直播").arg(kProduct);
    if (s.link.isEmpty())
        s.link = webBase.isEmpty() ? LQServerUrls::web(QStringLiteral("share/live/") + r.roomId)
                                   : QStringLiteral("%1/share/live/%2").arg(webBase, r.roomId);
    // Must follow the default link above, which would otherwise fill the cleared link again.
    if (type == 4)
        s.link.clear();
    s.from = r.isLiving ? 2 : 4;
    s.roomId = r.roomId;
    return s;
}

void LQLiveChatInputHelper::shareWithType(int type)
{
    const auto content = shareContentWithType(type);
    if (!content)
        return;
    if (!share) {
        LQLog(QStringLiteral("分享尚未接入"));
        return;
    }
    share(*content);
}
