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
#include "LQServerUrls.h"
#include "LQUserDefaultsStore.h"
#include "LQWebViewController.h"
#include "Log.h"
#include "NavigationController.h"
#include "Pasteboard.h"
#include "Screen.h"
#include "Settings.h"
#include "TableView.h"

namespace {
constexpr qreal kNarrowScreenWidth = 320;
constexpr qreal kTitleInset = 4;
// Memory first, then the local store, then the server.
constexpr quint32 kLevelsFromMemory = 1;

qreal menuWidth()
{
    return ui::Screen::main().bounds().width() / 3 * 2;
}

QString webPage(const QString &path)
{
    return platform::Settings::shared().value("web-base") + path;
}
} // namespace

LQLeftSliderMainViewController::LQLeftSliderMainViewController() = default;

LQLeftSliderMainViewController::~LQLeftSliderMainViewController()
{
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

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
    LQBaseViewController::viewDidLoad();
    const QRectF screen = ui::Screen::main().bounds();
    view()->setBackgroundColor(LQAppStyle::kDrawerBackground);
    headerView();
    view()->addSubview(m_headerView);

    const qreal headerHeight = LQLeftFunctionTableHeaderView::kHeight;
    m_table = std::make_shared<ui::TableView>(QRectF(0, headerHeight, menuWidth(),
                                                     screen.height() - headerHeight - kBottomButtonHeight));
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setBackgroundColor(LQAppStyle::kDrawerBackground);
    m_table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_table->setBounces(screen.width() <= kNarrowScreenWidth);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    view()->addSubview(m_table);

    m_isInAppStoreReview = LQUserDefaultsStore::readUserDefaultsWithKey("AppStoreReviewStatus").toBool();
    setGroups();
    initBottomButton();
    refreshHeader();
    observeNotification("UserInfosUpdate", [this](const auto &) { refreshHeader(); });
}

void LQLeftSliderMainViewController::refreshHeader()
{
    headerView()->setNumberAndBalances(*LQCacheDataShare::shareStore()->userDetailInfo());
    // The face and the name wait for the level table, and are drawn whether
    // it can be had or not.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    auto draw = [weak] {
        if (auto self = std::static_pointer_cast<LQLeftSliderMainViewController>(weak.lock()))
            self->headerView()->setFaceAndName(*LQCacheDataShare::shareStore()->userDetailInfo());
    };
    LQCommonCacheOperate::getUpdateLevelWithType(
        kLevelsFromMemory, [draw](const auto &) { draw(); }, [draw](const auto &...) { draw(); });
}

void LQLeftSliderMainViewController::setGroups()
{
    auto later = [this](const QString &title) { return [this, title] { notYetBuilt(title); }; };
    const LQLeftMenuItem diamonds{"LeftSlider_Dimond", "我的橙钻", later("我的橙钻")};
    const LQLeftMenuItem proceeds{"LeftSlider_Wallet", "我的收益", later("我的收益")};
    const LQLeftMenuItem missions{"LeftSlider_Mission", "我的任务", later("我的任务")};
    const LQLeftMenuItem number{"LeftSlider_Number", "我的耀号", [this] { copyUserNumber(); }};
    const LQLeftMenuItem service{"LeftSlider_Service", "我的客服", later("我的客服")};
    const LQLeftMenuItem store{"LeftSlider_Store", "耀耀商城", [this] { pushWebPage(LQServerUrls::api("share/store.html")); }};
    const LQLeftMenuItem help{"LeftSlider_Help", "耀耀帮助", [this] { pushWebPage(webPage("app/help.html")); }};
    const LQLeftMenuItem games{"LeftSlider_Game", "我的游戏", [this] { pushWebPage(webPage("mygame.html")); }};
    if (m_isInAppStoreReview)
        m_items = {missions, number, service};
    else
        m_items = {diamonds, proceeds, missions, number, service, store, help, games};
    m_table->reloadData();
}

void LQLeftSliderMainViewController::initBottomButton()
{
    const qreal listWidth = m_table->width();
    m_settingButton = makeBottomButton("设置", "LeftSlider_Settings", 0);
    m_settingButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { notYetBuilt("设置"); });
    m_rechargeButton = makeBottomButton("充值", "LeftSider_Recharge", listWidth - kRechargeRightInset);
    m_rechargeButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { notYetBuilt("充值"); });
}

std::shared_ptr<ui::Button> LQLeftSliderMainViewController::makeBottomButton(const QString &title,
                                                                             const QString &image, qreal x)
{
    const qreal y = ui::Screen::main().bounds().height() - kBottomButtonHeight;
    auto button = ui::Button::create(ui::Button::Type::System, QRectF(x, y, kBottomButtonWidth, kBottomButtonHeight));
    button->setTitle(title);
    button->setImage(ui::Image::named(image));
    button->titleLabel()->setFont(ui::Font::system(LQAppStyle::kMenuButtonFontSize, ui::Font::Weight::Light));
    button->setTintColor(Qt::black);
    button->setTitleColor(Qt::black);
    button->setTitleEdgeInsets({0, kTitleInset, 0, 0});
    view()->addSubview(button);
    return button;
}

int LQLeftSliderMainViewController::numberOfRowsInSection(ui::TableView &, int)
{
    return int(m_items.size());
}

ui::TableViewCell::Ptr LQLeftSliderMainViewController::cellForRowAtIndexPath(ui::TableView &table,
                                                                            const ui::IndexPath &path)
{
    auto cell = std::dynamic_pointer_cast<LQLeftMenuCell>(table.dequeueReusableCell(LQLeftMenuCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<LQLeftMenuCell>();
    cell->setItem(m_items.at(path.row));
    return cell;
}

qreal LQLeftSliderMainViewController::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQLeftMenuCell::kRowHeight;
}

void LQLeftSliderMainViewController::didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, true);
    if (path.row >= 0 && path.row < int(m_items.size()) && m_items[path.row].itemClick)
        m_items[path.row].itemClick();
}

void LQLeftSliderMainViewController::copyUserNumber()
{
    ui::Pasteboard::general().setString(LQCacheDataShare::shareStore()->userDetailInfo()->uid);
    LQDialogView::showDialog("耀号复制成功");
}

void LQLeftSliderMainViewController::pushVC(std::shared_ptr<ui::ViewController> controller)
{
    if (controller) {
        controller->setHidesBottomBarWhenPushed(true);
        if (ui::NavigationController *nav = LQMainViewControllerHelper::defaultHelper().currentNavigationController())
            nav->pushViewController(std::move(controller), false);
    }
    closeDrawer();
}

void LQLeftSliderMainViewController::pushWebPage(const QString &address)
{
    auto page = std::make_shared<LQWebViewController>();
    page->setWebUrlString(address);
    pushVC(std::move(page));
}

void LQLeftSliderMainViewController::closeDrawer()
{
    if (auto *drawer = ancestor<ui::DrawerController>())
        drawer->closeDrawer(true);
}

void LQLeftSliderMainViewController::notYetBuilt(const QString &title)
{
    LQLog(QStringLiteral("--->%1: 这一界面尚未接入").arg(title));
}
