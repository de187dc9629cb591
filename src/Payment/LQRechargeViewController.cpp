#include "LQRechargeViewController.h"

#include "Font.h"
#include "LQActionSheetView.h"
#include "LQAlertView.h"
#include "LQCommonCacheOperate.h"
#include "LQDialogView.h"
#include "LQHttpHelper.h"
#include "LQLoadingView.h"
#include "LQPaymentHttpRequest.h"
#include "LQPaymentScreens.h"
#include "LQPaymentSegmentView.h"
#include "LQPaymentStyle.h"
#include "LQRechargeDataModel.h"
#include "LQRechargeManager.h"
#include "LQRechargeTableViewCell.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"
#include "LQZoneCacheOperate.h"
#include "Label.h"
#include "Log.h"
#include "ProgressHUD.h"
#include "RunLoop.h"
#include "Screen.h"
#include "TableView.h"

namespace
{

constexpr qreal kRechargeHeaderHeight = 90;
constexpr qreal kRechargeTipsHeight = 40;
constexpr int kRechargeBalanceFontSize = 30;

LQRechargeViewController::ModelList rechargeModels(const LQModelArray &list)
{
    LQRechargeViewController::ModelList models;
    for (const auto &entry : list) {
        if (auto model = std::dynamic_pointer_cast<LQRechargeDataModel>(entry))
            models << model;
    }
    return models;
}

} // namespace

LQRechargeViewController::LQRechargeViewController() = default;

LQRechargeViewController::~LQRechargeViewController()
{
    m_guard.end();
}

void LQRechargeViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    m_reviewMode = LQPaymentScreens::isReviewMode();
    setTitle(m_reviewMode ? QStringLiteral("获取橙钻") : QStringLiteral("购买橙钻"));
    enableNavigationBackWithPopFunction(BackPop, true);
    enableNavigationRightButtonWithTitle(
        QStringLiteral("充值记录"), [this](LQButton &) { onRechargeButtonClickAction(); });
    view()->setBackgroundColor(LQPaymentStyle::kPage);
    initHeader();
    initTable();
    if (!m_reviewMode
        && LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("ThirdPartyPayStatus"))
               .toBool())
        initTabs();
    getDataSource();
    LQPaymentHttpRequest::doStartRechargePageStatisticsWithSuccess({}, {});
}

void LQRechargeViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    getUsersDataWithType(1);
    LQLoadingView::dismissProgressViewWithView(view().get());
    m_tipsLabel->setHidden(m_reviewMode);
}

void LQRechargeViewController::initHeader()
{
    const qreal width = ui::Screen::main().bounds().width();
    auto header = std::make_shared<ui::View>(QRectF(0, 0, width, kRechargeHeaderHeight));
    header->setBackgroundColor(Qt::white);
    auto caption = std::make_shared<ui::Label>(QRectF(15, 14, width - 30, 20));
    caption->setText(QStringLiteral("橙钻余额"));
    caption->setFont(ui::Font::system(14));
    caption->setTextColor(LQPaymentStyle::kGrayText);
    m_diamondLabel = std::make_shared<ui::Label>(QRectF(15, 38, width - 30, 40));
    m_diamondLabel->setFont(ui::Font::system(kRechargeBalanceFontSize, ui::Font::Weight::Bold));
    m_diamondLabel->setTextColor(LQPaymentStyle::kOrange);
    header->addSubview(caption);
    header->addSubview(m_diamondLabel);
    view()->addSubview(header);
    const qreal height = ui::Screen::main().bounds().height() - LQPaymentStyle::kNavigationHeight;
    m_tipsLabel = std::make_shared<ui::Label>(
        QRectF(15, height - kRechargeTipsHeight, width - 30, kRechargeTipsHeight));
    m_tipsLabel->setText(QStringLiteral("充值遇到问题? 请关注耀耀公众号联系客服"));
    m_tipsLabel->setFont(ui::Font::system(12));
    m_tipsLabel->setTextColor(LQPaymentStyle::kGrayText);
    m_tipsLabel->setTextAlignment(Qt::AlignCenter);
    view()->addSubview(m_tipsLabel);
}

void LQRechargeViewController::initTable()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    const qreal top = kRechargeHeaderHeight + 10;
    m_tableView = std::make_shared<ui::TableView>(
        QRectF(0, top, screen.width(),
            screen.height() - LQPaymentStyle::kNavigationHeight - top - kRechargeTipsHeight),
        ui::TableView::Style::Plain);
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setTableFooterView(std::make_shared<ui::View>());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerClass(LQRechargeTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<LQRechargeTableViewCell>(id); });
    view()->addSubview(m_tableView);
}

void LQRechargeViewController::initTabs()
{
    const qreal width = ui::Screen::main().bounds().width();
    auto header = std::make_shared<ui::View>(
        QRectF(0, 0, m_tableView->bounds().width(), LQPaymentStyle::kTabBarHeight));
    m_segView = std::make_shared<LQPaymentSegmentView>(
        QRectF(0, 0, width, LQPaymentStyle::kTabBarHeight));
    header->addSubview(m_segView);
    m_tableView->setTableHeaderView(header);
    m_segView->btnclick(1);
    m_segView->setTabClickBlock([this](int index) {
        m_selectedTab = index;
        showList();
    });
    m_selectedTab = 1;
}

void LQRechargeViewController::showList()
{
    m_dataSource = m_segView && m_selectedTab == 1 ? m_thirdPartyDataSource : m_appStoreDataSource;
    m_tableView->reloadData();
}

void LQRechargeViewController::getDataSource()
{
    const auto alive = m_guard.token();
    LQCommonCacheOperate::getUpdateRechargeWithType(
        1,
        [this, alive](const LQModelArray &thirdParty, const LQModelArray &appStore) {
            if (!alive)
                return;
            m_thirdPartyDataSource = rechargeModels(thirdParty);
            m_appStoreDataSource = rechargeModels(appStore);
            showList();
        },
        [alive](const QString &msg, int) {
            if (alive)
                LQDialogView::showDialog(msg);
        });
}

void LQRechargeViewController::getUsersDataWithType(quint32 type)
{
    LQPaymentScreens::loadUserInfos(
        type, m_guard.token(), [this](const std::shared_ptr<LQUserInfosModel> &infos) {
            m_diamondLabel->setText(infos->diamond);
        });
}

void LQRechargeViewController::onRechargeButtonClickAction()
{
    LQPaymentScreens::pushServicePage(
        navigationController(), QStringLiteral("withdraw/recharge.html"));
}

qreal LQRechargeViewController::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQPaymentStyle::kRowHeight;
}

ui::TableViewCell::Ptr LQRechargeViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQRechargeTableViewCell>(
        table.dequeueReusableCell(LQRechargeTableViewCell::kReuseId, path));
    cell->setModel(m_dataSource.value(path.row));
    return cell;
}

void LQRechargeViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, true);
    const auto model = m_dataSource.value(path.row);
    if (!model)
        return;
    // The road follows the product, not the tab.
    if (model->rtype.toInt() == 0)
        return doRechargeWithModel(model, 0);
    const auto alive = m_guard.token();
    LQActionSheetView::showAcionSheetWithCancelTitle(QStringLiteral("取消"),
        QStringList { QStringLiteral("微信支付"), QStringLiteral("支付宝") },
        [this, alive, model](int index, const QString &title) {
            if (!alive)
                return;
            if (title == QStringLiteral("微信支付"))
                doRechargeWithModel(model, 2);
            else if (title == QStringLiteral("支付宝"))
                doRechargeWithModel(model, 1);
            (void)index;
        });
}

void LQRechargeViewController::doRechargeWithModel(
    const std::shared_ptr<LQRechargeDataModel> &model, quint32 payType)
{
    if (LQBaseModel::isNullWithModel(model)) {
        LQLog(QStringLiteral("--->调用充值失败, rechargeModel为空"));
        return;
    }
    LQLoadingView::showProgressViewWithContentMessage(QString(), view().get());
    LQHttpHelper::setNetworkIndicatorEnable(true);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    platform::RunLoop::main()
        .after(LQPaymentStyle::kOverlayMs,
            [weak] {
                LQHttpHelper::setNetworkIndicatorEnable(false);
                if (const auto screen = weak.lock())
                    LQLoadingView::dismissProgressViewWithView(screen->view().get());
            })
        .detach();
    // The callback holds the screen: a result after it was left still shows.
    const auto self = std::static_pointer_cast<LQRechargeViewController>(shared_from_this());
    LQRechargeManager::getInstance()->doRechargeWithModel(
        model, payType, [self](int code, const QString &) { self->showResult(code); });
}

void LQRechargeViewController::showResult(int code)
{
    LQHttpHelper::setNetworkIndicatorEnable(false);
    // The result takes the spinner's place at once: a fading spinner would
    // still turn under the toast.
    ui::ProgressHUD::hideAllHUDsForView(LQLoadingView::pageOf(view().get()), false);
    if (code == 1 || code == LQRechargeManager::kUnconfirmed) {
        // Paid, or paid in the app and still being confirmed: the balance
        // shows whatever the service has credited by now.
        LQDialogView::showDialog(
            code == 1 ? QStringLiteral("支付成功") : LQRechargeManager::kUnconfirmedText);
        getUsersDataWithType(3);
        LQZoneCacheOperate::getMyZoneInfosWithType(3, nullptr, nullptr);
        return;
    }
    const bool reviewMode = m_reviewMode;
    LQAlertView::showAlertWithTitle(QString(), QStringLiteral("充值失败"), QStringLiteral("取消"),
        QStringList { QStringLiteral("确定") }, [reviewMode](int index) {
            if (index != 1 || reviewMode)
                return;
            LQPaymentScreens::copyOfficialAccount();
            LQDialogView::showDialog(QStringLiteral("公众号复制成功"));
            LQPaymentScreens::openWechat();
        });
}
