/*
 * Runs the drawer's screen: a fixed header on top, the menu table in the middle and two buttons
 * along the bottom. Loading the view lays these out, reads the review switch, builds the rows and
 * then fills the header from the shared user data, which is read again at each UserInfosUpdate
 * notification. Taps that open a screen mostly meet in pushVC, which puts it on the current tab's
 * navigation controller and closes the drawer.
 */
#include "LQLeftSliderMainViewController.h"

#include "Button.h"
#include "DrawerController.h"
#include "Font.h"
#include "LQAppStyle.h"
#include "LQCacheDataShare.h"
#include "LQCommonCacheOperate.h"
#include "LQDialogView.h"
#include "LQLeftFunctionTableHeaderView.h"
#include "LQLeftMenuCell.h"
#include "LQMainViewControllerHelper.h"
#include "LQMissonViewController.h"
#include "LQOrangeDiamondViewController.h"
#include "LQProceedsViewController.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "LQSettingViewController.h"
#include "LQSingleChatViewController.h"
#include "LQUserDefaultsStore.h"
#include "LQWebViewController.h"
#include "Log.h"
#include "NavigationController.h"
#include "Pasteboard.h"
#include "Screen.h"
#include "Settings.h"
#include "TableView.h"

namespace
{
constexpr qreal kNarrowScreenWidth = 320;
constexpr qreal kTitleInset = 4;
// Memory first, then the local store, then the server.
constexpr quint32 kLevelsFromMemory = 1;

// Two thirds of the screen, so 240 on a screen 360 wide. The drawer's maximum width in
// LQMainViewControllerHelper uses the same formula; the two must change together or the content no
// longer fits the opened drawer.
qreal menuWidth()
{
    return ui::Screen::main().bounds().width() / 3 * 2;
}

// The two parts are joined as they are. The paths used here have no leading slash, so the setting
// has to end with one.
QString webPage(const QString &path)
{
    return platform::Settings::shared().value("web-base") + path;
}
} // namespace

LQLeftSliderMainViewController::LQLeftSliderMainViewController() = default;

LQLeftSliderMainViewController::~LQLeftSliderMainViewController() = default;

// Made on first request, so it can be asked for before the view has loaded; later calls return the
// same header. viewDidLoad calls it just to make sure m_headerView is filled before adding it.
LQLeftFunctionTableHeaderView *LQLeftSliderMainViewController::headerView()
{
    if (!m_headerView) {
        m_headerView = std::make_shared<LQLeftFunctionTableHeaderView>(
            QRectF(0, 0, menuWidth(), LQLeftFunctionTableHeaderView::kHeight));
    }
    return m_headerView.get();
}

void LQLeftSliderMainViewController::viewDidLoad()
{
    LQBaseSettingTableViewController::viewDidLoad();
    const QRectF screen = ui::Screen::main().bounds();
    view()->setBackgroundColor(LQAppStyle::kDrawerBackground);
    headerView();
    view()->addSubview(m_headerView);

    const qreal headerHeight = LQLeftFunctionTableHeaderView::kHeight;
    ui::TableView *table = tableView();
    // The table takes what the header and the bottom buttons leave: on a screen 640 high that is
    // 640 - 200 - 40 = 400.
    table->setFrame(
        QRectF(0, headerHeight, menuWidth(), screen.height() - headerHeight - kBottomButtonHeight));
    table->setShowsVerticalScrollIndicator(false);
    table->setBackgroundColor(LQAppStyle::kDrawerBackground);
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setBounces(screen.width() <= kNarrowScreenWidth);

    // Must be read before setGroups, which picks the rows by it. It is read just this once, so a
    // change to the stored value does not alter a menu already loaded.
    m_isInAppStoreReview
        = LQUserDefaultsStore::readUserDefaultsWithKey("AppStoreReviewStatus").toBool();
    setGroups();
    initBottomButton();
    refreshHeader();
    observeNotification("UserInfosUpdate", [this](const auto &) { refreshHeader(); });
}

// Fills the header in two stages: the number and balances at once, the face and name when the
// level lookup answers.
void LQLeftSliderMainViewController::refreshHeader()
{
    headerView()->setNumberAndBalances(*LQCacheDataShare::shareStore()->userDetailInfo());
    // The face and the name wait for the level table, and are drawn whether
    // it can be had or not.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // The answer may come after the drawer is gone, so the callback holds a weak reference and
    // does nothing if it has expired. The user data is fetched again at that point rather than
    // captured, so the face and name match the user current when they are drawn.
    auto draw = [weak] {
        if (auto self = std::static_pointer_cast<LQLeftSliderMainViewController>(weak.lock()))
            self->headerView()->setFaceAndName(*LQCacheDataShare::shareStore()->userDetailInfo());
    };
    LQCommonCacheOperate::getUpdateLevelWithType(
        kLevelsFromMemory, [draw](const auto &) { draw(); }, [draw](const auto &...) { draw(); });
}

void LQLeftSliderMainViewController::setGroups()
{
    // Gives each row the drawer's font and colour, and wraps a tap that takes no argument in the
    // item callback, which passes the item.
    auto row = [](const QString &icon, const QString &title, std::function<void()> tap) {
        auto item = LQCustomSettingItem::itemWithIcon(icon, title, LQCustomSettingItem::Plain);
        item->font = ui::Font::system(LQAppStyle::kMenuFontSize, ui::Font::Weight::Light);
        item->titleColor = LQAppStyle::kMenuTitle;
        item->itemClick = [tap = std::move(tap)](LQCustomSettingItem &) { tap(); };
        return item;
    };
    // Screens are created inside the tap, not with the menu, so each tap opens a new one and an
    // unused row costs no screen.
    auto diamonds = row("LeftSlider_Dimond", "我的橙钻",
        [this] { pushVC(std::make_shared<LQOrangeDiamondViewController>()); });
    auto proceeds = row("LeftSlider_Wallet", "我的收益",
        [this] { pushVC(std::make_shared<LQProceedsViewController>()); });
    auto missions = row("LeftSlider_Mission", "我的任务",
        [this] { pushVC(std::make_shared<LQMissonViewController>()); });
    auto number = row("LeftSlider_Number", "我的耀号", [this] { copyUserNumber(); });
    auto service = row("LeftSlider_Service", "我的客服", [this] {
        pushVC(LQSingleChatViewController::singleChatViewControllerForUID(
            LQSingleChatViewController::kServiceUid));
    });
    auto store = row("LeftSlider_Store", "耀耀商城",
        [this] { pushWebPage(LQServerUrls::api("share/store.html")); });
    auto help
        = row("LeftSlider_Help", "耀耀帮助", [this] { pushWebPage(webPage("app/help.html")); });
    auto games
        = row("LeftSlider_Game", "我的游戏", [this] { pushWebPage(webPage("mygame.html")); });
    auto menu = LQCustomSettingGroup::settingGroup();
    menu->itemsHeight = LQLeftMenuCell::kRowHeight;
    menu->itemsBgColor = Qt::transparent;
    // All rows are built either way; the switch decides which are listed and in what order.
    if (m_isInAppStoreReview)
        menu->items = { missions, number, service };
    else
        menu->items = { diamonds, proceeds, missions, number, service, store, help, games };
    // Replaces the whole list of groups, so another call rebuilds the menu rather than adding a
    // second one.
    allGroups() = { menu };
    tableView()->reloadData();
}

// The empty static list gives the returned reference something to refer to before the menu is
// built. Otherwise the reference points into the first group, so it should not be kept across a
// rebuild of the menu.
const std::vector<LQCustomSettingItem::Ptr> &LQLeftSliderMainViewController::items()
{
    static const std::vector<LQCustomSettingItem::Ptr> none;
    return allGroups().empty() ? none : allGroups().front()->items;
}

// Supplies the drawer's own cell type in place of the settings one. The background is set on new
// cells alone and reused cells keep theirs, which is enough while the menu is a single group with
// one row colour.
std::shared_ptr<LQCustomSettingCell> LQLeftSliderMainViewController::settingCell(
    ui::TableView &table, int, const QColor &bgColor)
{
    auto cell = std::dynamic_pointer_cast<LQLeftMenuCell>(
        table.dequeueReusableCell(LQLeftMenuCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<LQLeftMenuCell>();
        cell->setBackgroundColor(bgColor);
    }
    return cell;
}

// Needs the table's frame to be set already, since the recharge button is placed from the table's
// width.
void LQLeftSliderMainViewController::initBottomButton()
{
    const qreal listWidth = tableView()->width();
    m_settingButton = makeBottomButton("设置", "LeftSlider_Settings", 0);
    m_settingButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { pushSettings(); });
    // With a menu 240 wide the button starts at 240 - 85 = 155 and, being 80 wide, ends 5 short of
    // the menu's right edge.
    m_rechargeButton
        = makeBottomButton("充值", "LeftSider_Recharge", listWidth - kRechargeRightInset);
    m_rechargeButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { pushRecharge(); });
}

std::shared_ptr<ui::Button> LQLeftSliderMainViewController::makeBottomButton(
    const QString &title, const QString &image, qreal x)
{
    // The same height is taken off the table in viewDidLoad, so the buttons begin exactly where
    // the table ends.
    const qreal y = ui::Screen::main().bounds().height() - kBottomButtonHeight;
    auto button = ui::Button::create(
        ui::Button::Type::System, QRectF(x, y, kBottomButtonWidth, kBottomButtonHeight));
    button->setTitle(title);
    button->setImage(ui::Image::named(image));
    button->titleLabel()->setFont(
        ui::Font::system(LQAppStyle::kMenuButtonFontSize, ui::Font::Weight::Light));
    button->setTintColor(Qt::black);
    button->setTitleColor(Qt::black);
    button->setTitleEdgeInsets({ 0, kTitleInset, 0, 0 });
    view()->addSubview(button);
    return button;
}

// Unlike the other rows this one opens no screen, and it leaves the drawer as it is.
void LQLeftSliderMainViewController::copyUserNumber()
{
    ui::Pasteboard::general().setString(LQCacheDataShare::shareStore()->userDetailInfo()->uid);
    LQDialogView::showDialog("耀号复制成功");
}

// A null controller, or a tab without a navigation controller, opens nothing, but the drawer still
// closes.
void LQLeftSliderMainViewController::pushVC(std::shared_ptr<ui::ViewController> controller)
{
    if (controller) {
        controller->setHidesBottomBarWhenPushed(true);
        if (ui::NavigationController *nav
            = LQMainViewControllerHelper::defaultHelper().currentNavigationController())
            nav->pushViewController(std::move(controller), false);
    }
    closeDrawer();
}

// The router opens this screen itself, so pushVC is not involved and the drawer has to be closed
// here.
void LQLeftSliderMainViewController::pushRecharge()
{
    LQRouter::openRecharge();
    closeDrawer();
}

void LQLeftSliderMainViewController::pushSettings()
{
    pushVC(std::make_shared<LQSettingViewController>());
}

void LQLeftSliderMainViewController::pushWebPage(const QString &address)
{
    auto page = std::make_shared<LQWebViewController>();
    page->setWebUrlString(address);
    pushVC(std::move(page));
}

void LQLeftSliderMainViewController::closeDrawer()
{
    // Looked up at each call; when this controller does not sit inside a drawer, nothing happens.
    if (auto *drawer = ancestor<ui::DrawerController>())
        drawer->closeDrawer(true);
}
