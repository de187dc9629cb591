#include "LQProceedsViewController.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQAlertView.h"
#include "LQDialogView.h"
#include "LQExchangeDiamondViewController.h"
#include "LQLoadingView.h"
#include "LQPaymentScreens.h"
#include "LQPaymentStyle.h"
#include "LQSettingHttpRequest.h"
#include "LQThirdPartyLoginHelper.h"
#include "LQUserInfosModel.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"

namespace
{

constexpr int kProceedsWechat = 2;
constexpr qreal kProceedsActionHeight = 50;

std::shared_ptr<ui::Label> proceedsAmount(
    ui::View &band, const QRectF &frame, const QString &caption)
{
    auto title = std::make_shared<ui::Label>(QRectF(frame.left(), frame.top(), frame.width(), 18));
    title->setText(caption);
    title->setTextColor(Qt::white);
    title->setFont(ui::Font::system(13));
    title->setTextAlignment(Qt::AlignCenter);
    auto value
        = std::make_shared<ui::Label>(QRectF(frame.left(), frame.top() + 20, frame.width(), 26));
    value->setTextColor(Qt::white);
    value->setFont(ui::Font::system(20, ui::Font::Weight::Bold));
    value->setTextAlignment(Qt::AlignCenter);
    band.addSubview(title);
    band.addSubview(value);
    return value;
}

} // namespace

LQProceedsViewController::LQProceedsViewController() = default;

LQProceedsViewController::~LQProceedsViewController()
{
    m_guard.end();
}

void LQProceedsViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    setNavigationBarHidden(true);
    view()->setBackgroundColor(Qt::white);
    initBand();
    initActions();
}

void LQProceedsViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    getUsersDataWithType(1);
    getUsersDataWithType(3);
    LQPaymentScreens::styleBalanceBand(*m_profileView);
}

void LQProceedsViewController::initBand()
{
    const qreal width = ui::Screen::main().bounds().width();
    m_profileView
        = std::make_shared<ui::ImageView>(QRectF(0, 0, width, LQPaymentStyle::kBandHeight));
    m_profileView->setUserInteractionEnabled(true);
    view()->addSubview(m_profileView);
    LQPaymentScreens::addBandBar(
        *m_profileView, QStringLiteral("我的收益"), [this] { onBackButtonClickAction(); },
        QStringLiteral("提现记录"), [this] { onDrawCashRecordButtonClickAction(); });
    auto caption = std::make_shared<ui::Label>(QRectF(0, 70, width, 18));
    caption->setText(QStringLiteral("耀券"));
    caption->setTextColor(Qt::white);
    caption->setFont(ui::Font::system(13));
    caption->setTextAlignment(Qt::AlignCenter);
    m_profileView->addSubview(caption);
    m_bondsButton = LQPaymentScreens::bandButton(QRectF(0, 88, width, 44), QString(), {});
    m_bondsButton->titleLabel()->setFont(ui::Font::named(QStringLiteral("Georgia"), 32));
    m_bondsButton->setUserInteractionEnabled(false);
    m_profileView->addSubview(m_bondsButton);
    m_activebondsLabel
        = proceedsAmount(*m_profileView, QRectF(0, 140, width / 2, 50), QStringLiteral("可用耀券"));
    m_moneyLabel = proceedsAmount(
        *m_profileView, QRectF(width / 2, 140, width / 2, 50), QStringLiteral("可提现(元)"));
}

void LQProceedsViewController::initActions()
{
    const qreal width = ui::Screen::main().bounds().width();
    qreal top = LQPaymentStyle::kBandHeight + 30;
    const auto add = [this, width, &top](
                         const QString &title, const QColor &color, std::function<void()> action) {
        auto button = LQPaymentScreens::bandButton(
            QRectF(30, top, width - 60, kProceedsActionHeight), title, std::move(action));
        button->setBackgroundColor(color);
        button->setCornerRadius(kProceedsActionHeight / 2);
        view()->addSubview(button);
        top += kProceedsActionHeight + 20;
    };
    add(QStringLiteral("我要提现"), LQPaymentStyle::kOrange,
        [this] { onDrawCashButtonClickAction(); });
    add(QStringLiteral("兑换橙钻"), LQPaymentStyle::kDark,
        [this] { onExchangeDimondButtonAction(); });
}

void LQProceedsViewController::getUsersDataWithType(quint32 type)
{
    LQPaymentScreens::loadUserInfos(type, m_guard.token(),
        [this](const std::shared_ptr<LQUserInfosModel> &infos) { showInfos(infos); });
}

void LQProceedsViewController::showInfos(const std::shared_ptr<LQUserInfosModel> &infos)
{
    m_bondsButton->setTitle(QString::number(infos->bonds.toLongLong()));
    m_activebondsLabel->setText(QString::number(infos->activebonds.toLongLong()));
    m_moneyLabel->setText(QString::number(infos->money.toFloat(), 'f', 2));
}

void LQProceedsViewController::onBackButtonClickAction()
{
    popViewController();
}

void LQProceedsViewController::onDrawCashRecordButtonClickAction()
{
    LQPaymentScreens::pushServicePage(
        navigationController(), QStringLiteral("withdraw/record.html"));
}

void LQProceedsViewController::onDrawCashButtonClickAction()
{
    LQLoadingView::showProgressViewWithContentMessage(QString(), view().get());
    const auto alive = m_guard.token();
    const auto dismiss = [this, alive] {
        if (alive)
            LQLoadingView::dismissProgressViewWithView(view().get());
    };
    // Bound to WeChat or not, the withdrawal goes through the official account.
    LQSettingHttpRequest::getThirdPartyAccountWithSuccess(
        [dismiss](const auto &) {
            dismiss();
            LQPaymentScreens::copyOfficialAccount();
            LQAlertView::showAlertWithTitle(QStringLiteral("耀耀公众号提现"),
                QStringLiteral("微信右上角+号，添加朋友，搜索耀耀公众号，关注即可申请提现"),
                QStringLiteral("取消"), QStringList { QStringLiteral("打开微信") }, [](int index) {
                    if (index == 1)
                        LQPaymentScreens::openWechat();
                });
        },
        [dismiss](const QString &msg, int) {
            dismiss();
            LQDialogView::showDialog(msg);
        });
}

void LQProceedsViewController::onExchangeDimondButtonAction()
{
    if (navigationController())
        navigationController()->pushViewController(
            std::make_shared<LQExchangeDiamondViewController>(), true);
}

void LQProceedsViewController::doBindingWechat()
{
    LQThirdPartyLoginHelper::loginWithThirdPartyPlatform(
        kProceedsWechat,
        [](const QVariantMap &record) {
            LQSettingHttpRequest::bindThirdPartyAccountWithOpenid(
                record.value("openid").toString(), record.value("opentype").toInt(),
                record.value("facepath").toString(), record.value("nickname").toString(),
                [] { LQDialogView::showDialog(QStringLiteral("绑定微信成功")); },
                [](const QString &msg, int) { LQDialogView::showDialog(msg); });
        },
        [] { LQDialogView::showDialog(QStringLiteral("第三方绑定失败")); });
}
