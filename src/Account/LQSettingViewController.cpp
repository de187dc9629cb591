/*
 * Shows the settings table and carries out its rows: phone binding, password change, blacklist,
 * reminder switches, help, rating and sign-out. setGroups builds the rows and keeps those that
 * change later as members. getDataSource then loads the user and the bound accounts, and
 * updateSettingTable writes them into the kept rows and reloads. m_userInfoModel also decides what
 * the phone and password rows do when tapped.
 */
#include "LQSettingViewController.h"

#include "Check.h"
#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQChangePasswordViewController.h"
#include "LQDeviceHelper.h"
#include "LQDialogView.h"
#include "LQHttpManager.h"
#include "LQLoginCacheOperate.h"
#include "LQLoginHelper.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "LQSettingHttpRequest.h"
#include "LQThirdPartyLoginHelper.h"
#include "LQUserDefaultsStore.h"
#include "LQWebViewController.h"
#include "NavigationController.h"
#include "Settings.h"
#include "TableView.h"

namespace
{
constexpr qreal kGroupHeaderHeight = 30;
constexpr qreal kSignOutHeaderHeight = 10;
// Memory first, then the login history, then the server.
constexpr quint32 kLevelsFromMemory = 1;
// The index the alert's answer is compared with; any other index leaves the user signed in.
constexpr int kConfirmButton = 1;
const QString kPhonePlaceholder = QStringLiteral("未绑定");
const QString kPasswordMask = QStringLiteral("* * * * * *");
const QString kNeedPhone = QStringLiteral("绑定手机后才能修改密码");
const QString kBindFailed = QStringLiteral("第三方绑定失败");

LQCustomSettingGroup::Ptr groupWithHeader(
    const QString &text, qreal height, std::vector<LQCustomSettingItem::Ptr> items)
{
    auto group = LQCustomSettingGroup::settingGroup();
    group->groupHeaderText = text;
    group->groupHeaderHeight = height;
    group->items = std::move(items);
    return group;
}

// Makes a switch tied to one stored setting: the value is read once, when the row is built, and
// written back under the same key at each switch.
LQCustomSettingItem::Ptr switchRow(const QString &title, const QString &key)
{
    auto item = LQCustomSettingItem::itemWithTitle(title, LQCustomSettingItem::Switch);
    item->switchState = LQUserDefaultsStore::readUserDefaultsWithKey(key).toBool();
    item->switchClick = [key](LQCustomSettingItem &row) {
        LQUserDefaultsStore::addUserDefaultsWithKey(key, row.currentSwitchState());
    };
    return item;
}
} // namespace

LQSettingViewController::LQSettingViewController() = default;
LQSettingViewController::~LQSettingViewController() = default;

void LQSettingViewController::viewDidLoad()
{
    LQBaseSettingTableViewController::viewDidLoad();
    setTitle(QStringLiteral("设置"));
    enableNavigationBackWithPopFunction(BackPop, true);
    // The rows must exist before the load starts, because its answer writes into them without a
    // null check.
    setGroups();
    getDataSource();
}

// Turns a method into a row handler. The controller owns the rows and the rows own their handlers,
// so a strong pointer here would form a cycle and the screen would never be freed. It needs an
// object already held by a shared_ptr, which is so by viewDidLoad but not in the constructor.
std::function<void(LQCustomSettingItem &)> LQSettingViewController::weakly(
    void (LQSettingViewController::*action)())
{
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return [weak, action](LQCustomSettingItem &) {
        if (auto self = std::static_pointer_cast<LQSettingViewController>(weak.lock()))
            (self.get()->*action)();
    };
}

void LQSettingViewController::setGroups()
{
    using Item = LQCustomSettingItem;
    // When this stored flag is on, the help row is left out of the about group.
    const bool review
        = LQUserDefaultsStore::readUserDefaultsWithKey("AppStoreReviewStatus").toBool();

    m_numberItem = Item::itemWithTitle(QStringLiteral("耀号"), Item::Detail);
    m_phoneItem = Item::itemWithTitle(QStringLiteral("手机号"), Item::Detail);
    // Stands until updateSettingTable finds a phone number to put in its place.
    m_phoneItem->rightShowText = kPhonePlaceholder;
    m_phoneItem->itemClick = weakly(&LQSettingViewController::onPhoneRow);
    auto password = Item::itemWithTitle(QStringLiteral("修改密码"), Item::ArrowDetail);
    password->rightShowText = kPasswordMask;
    password->itemClick = weakly(&LQSettingViewController::onPasswordRow);
    auto blacklist = Item::itemWithTitle(QStringLiteral("黑名单"), Item::Arrow);
    blacklist->itemClick = [](Item &) { LQRouter::openBlacklist(); };

    auto sound = switchRow(QStringLiteral("声音提醒"), kSoundKey);
    auto vibrate = switchRow(QStringLiteral("振动提醒"), kVibrateKey);

    m_versionItem = Item::itemWithTitle(QStringLiteral("版本"), Item::Detail);
    auto help = Item::itemWithTitle(QStringLiteral("帮助"), Item::Arrow);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    help->itemClick = [weak](Item &) {
        if (auto self = std::static_pointer_cast<LQSettingViewController>(weak.lock())) {
            auto page = std::make_shared<LQWebViewController>();
            // The parts are joined as they are, so the "web-base" setting has to end with a slash.
            page->setWebUrlString(
                platform::Settings::shared().value("web-base") + QStringLiteral("app/help.html"));
            self->pushPage(page);
        }
    };
    auto rating = Item::itemWithTitle(QStringLiteral("评分"), Item::Arrow);
    rating->itemClick = [](Item &) {
        LQRouter::openOutsidePage(platform::Settings::shared().value("app-store-url"));
    };
    auto signOutRow = Item::itemWithTitle(QStringLiteral("退出%1").arg(kProductName), Item::Plain);
    signOutRow->itemClick = weakly(&LQSettingViewController::onSignOutRow);

    std::vector<Item::Ptr> about = { m_versionItem };
    if (!review)
        about.push_back(help);
    about.push_back(rating);
    // Replaces the whole list; the groups appear in this order, and the last has no header text,
    // just a small gap above sign-out.
    allGroups() = {
        groupWithHeader(QStringLiteral("账号安全"), kGroupHeaderHeight,
            { m_numberItem, m_phoneItem, password, blacklist }),
        groupWithHeader(QStringLiteral("新消息提醒"), kGroupHeaderHeight, { sound, vibrate }),
        groupWithHeader(QStringLiteral("关于%1").arg(kProductName), kGroupHeaderHeight, about),
        groupWithHeader({}, kSignOutHeaderHeight, { signOutRow }),
    };

    // Built and kept, never shown: the binding strip and the launch-sound switch.
    m_bindingItem = Item::itemWithTitle(QStringLiteral("账号绑定"), Item::Accounts);
    m_bindingItem->thirdPartyAccountBtnClick = [weak](int tag) {
        if (auto self = std::static_pointer_cast<LQSettingViewController>(weak.lock()))
            self->doBindingThirdPartyWithTag(tag);
    };
    // This group is not put into allGroups, yet the item must exist, since updateSettingTable
    // stores the bound accounts in it.
    m_bindingGroup
        = groupWithHeader(QStringLiteral("账号绑定"), kGroupHeaderHeight, { m_bindingItem });
    m_launchSoundItem = switchRow(QStringLiteral("启动声音"), kLaunchSoundKey);
    tableView()->reloadData();
}

void LQSettingViewController::getDataSource()
{
    // The loading holds the screen until its answers: a screen closed early
    // still fills its rows, unseen.
    auto self = std::static_pointer_cast<LQSettingViewController>(shared_from_this());
    // The two requests run one after the other: the accounts are asked for once the user
    // information has arrived, and the table is filled after both. If either fails, its message is
    // shown and the rows keep their present texts.
    LQLoginCacheOperate::getUserInfosWithType(
        kLevelsFromMemory,
        [self](const std::shared_ptr<LQUserInfosModel> &infos) {
            // Kept before the second request, so the phone and password rows can use it even if
            // the accounts fail to load.
            self->m_userInfoModel = infos;
            LQSettingHttpRequest::getThirdPartyAccountWithSuccess(
                [self](const QList<std::shared_ptr<LQThirdPartyAccountModel>> &accounts) {
                    self->m_accountArray = accounts;
                    self->updateSettingTable();
                },
                [](const QString &msg, int) { LQDialogView::showDialog(msg); });
        },
        [](const QString &msg) { LQDialogView::showDialog(msg); });
}

void LQSettingViewController::updateSettingTable()
{
    // Empty answers are passed over, so a value shown earlier, or the placeholder, stays instead
    // of being blanked.
    if (!m_accountArray.isEmpty())
        m_bindingItem->thirdPartyAccountArr = m_accountArray;
    if (m_userInfoModel && !m_userInfoModel->uid.isEmpty())
        m_numberItem->rightShowText = m_userInfoModel->uid;
    if (m_userInfoModel && !m_userInfoModel->phone.isEmpty())
        m_phoneItem->rightShowText = m_userInfoModel->phone;
    m_versionItem->rightShowText
        = QStringLiteral("%1 %2").arg(kProductName, LQDeviceHelper::getAppVersionSting());
    tableView()->reloadData();
}

bool LQSettingViewController::hasPhone() const
{
    // False as well while the user information has not arrived, so until then the phone row opens
    // the binding page and the password row asks for a phone.
    return m_userInfoModel && !Check::isNull(m_userInfoModel->phone);
}

QString LQSettingViewController::phoneBindingAddress() const
{
    // Without a loaded user or verify information the matching parameter is sent empty; the
    // address is built all the same.
    const QString uid = m_userInfoModel ? m_userInfoModel->uid : QString();
    const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
    const QString token = verify ? verify->token : QString();
    return LQHttpManager::getHttUrl(
        LQServerUrls::api(QStringLiteral("withdraw/phone/readybind.html")),
        { { QStringLiteral("uid"), uid }, { QStringLiteral("token"), token } });
}

void LQSettingViewController::onPhoneRow()
{
    // A bound phone makes the row inert; the page is for a first binding.
    if (hasPhone())
        return;
    auto page = std::make_shared<LQWebViewController>();
    page->setWebUrlString(phoneBindingAddress());
    pushPage(page);
}

void LQSettingViewController::onPasswordRow()
{
    if (hasPhone())
        pushPage(std::make_shared<LQChangePasswordViewController>());
    else
        LQDialogView::showDialog(kNeedPhone);
}

void LQSettingViewController::pushPage(std::shared_ptr<ui::ViewController> page)
{
    // Outside a navigation stack the page is simply dropped.
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(std::move(page), true);
}

void LQSettingViewController::onSignOutRow()
{
    // The alert can stay up longer than the screen, so the answer looks the screen up again before
    // signing out.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQAlertView::showAlertWithTitle({}, QStringLiteral("是否退出%1?").arg(kProductName),
        QStringLiteral("取消"), QVariantList { QStringLiteral("确定") }, [weak](int index) {
            if (index != kConfirmButton)
                return;
            if (auto self = std::static_pointer_cast<LQSettingViewController>(weak.lock()))
                self->signOut();
        });
}

void LQSettingViewController::signOut()
{
    // Signing out lets the main interface go, and this screen with it.
    const auto keep = shared_from_this();
    // The stack is taken and held before the sign-out, as navigationController() may no longer
    // find it afterwards. It is kept as the base type that shared_from_this returns, hence the
    // cast below.
    std::shared_ptr<ui::ViewController> nav;
    if (ui::NavigationController *own = navigationController())
        nav = own->shared_from_this();
    LQLoginHelper::shareStore().cancellationLoginUserWithAutoLogin(false);
    // Popped without animation, so the stack is back at its root before the start page is shown.
    if (auto *stack = dynamic_cast<ui::NavigationController *>(nav.get()))
        stack->popToRootViewController(false);
    LQRouter::showStartPage();
}

// Binds in two steps: the platform login returns a record, whose openid, type, face and nickname
// then go to the server. A successful bind runs getDataSource again, so the new account comes from
// the server's list and not from the record. The failure dialogs do not need the screen and appear
// even if it has closed.
void LQSettingViewController::doBindingThirdPartyWithTag(int tag)
{
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQThirdPartyLoginHelper::loginWithThirdPartyPlatform(
        tag,
        [weak](const QVariantMap &record) {
            LQSettingHttpRequest::bindThirdPartyAccountWithOpenid(
                record.value("openid").toString(), record.value("opentype").toInt(),
                record.value("facepath").toString(), record.value("nickname").toString(),
                [weak] {
                    if (auto self = std::static_pointer_cast<LQSettingViewController>(weak.lock()))
                        self->getDataSource();
                },
                [](const QString &msg, int) { LQDialogView::showDialog(msg); });
        },
        [] { LQDialogView::showDialog(kBindFailed); });
}
