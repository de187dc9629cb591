/*
 * Shows the user's earnings and leads on to the withdrawal, its records and the diamond exchange.
 * viewDidLoad builds the band and then the buttons; each appearance requests the balances, and
 * showInfos writes the answers into the views made earlier. Replies that touch the page check a
 * token of m_guard first, because they hold a plain pointer to it. The withdrawal sends no
 * application from here: it copies the official account's name and offers to open WeChat.
 */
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

// Puts a caption 18 points high at the frame's top and the value 20 points below that top; the
// frame's height is not used. With a top of 140 the value covers y = 160 to 186, inside the band's
// 200. Only the value label is returned, since the caption stays as it is.
std::shared_ptr<ui::Label> proceedsAmount(
    ui::View &band, const QRectF &frame, const QString &caption)
{
    LQPaymentScreens::addBandLabel(
        band, QRectF(frame.left(), frame.top(), frame.width(), 18), caption, 13);
    auto value = LQPaymentScreens::addBandLabel(
        band, QRectF(frame.left(), frame.top() + 20, frame.width(), 26), QString(), 20);
    value->setFont(ui::Font::system(20, ui::Font::Weight::Bold));
    return value;
}

} // namespace

LQProceedsViewController::LQProceedsViewController() = default;

LQProceedsViewController::~LQProceedsViewController()
{
    // Ended before any member is destroyed, so that replies still on their way find their token
    // dead and leave the page alone.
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
    // Two requests go out at different cache levels, on each appearance, so amounts are asked for
    // again after a return from the exchange screen. Whichever answer comes last stays on display,
    // since showInfos does not know which request it belongs to.
    getUsersDataWithType(1);
    getUsersDataWithType(3);
    // Done here and not in viewDidLoad, so a change of review mode shows at the next appearance.
    // It needs the band that initBand has created.
    LQPaymentScreens::styleBalanceBand(*m_profileView);
}

void LQProceedsViewController::initBand()
{
    const qreal width = ui::Screen::main().bounds().width();
    const LQPaymentScreens::BalanceBand band = LQPaymentScreens::addBalanceBand(
        *view(), { QStringLiteral("我的收益"), QStringLiteral("提现记录"), QStringLiteral("耀券") },
        [this] { onBackButtonClickAction(); }, [this] { onDrawCashRecordButtonClickAction(); });
    m_profileView = band.band;
    m_bondsButton = band.balance;
    m_bondsButton->titleLabel()->setFont(ui::Font::named(QStringLiteral("Georgia"), 32));
    m_activebondsLabel
        = proceedsAmount(*m_profileView, QRectF(0, 140, width / 2, 50), QStringLiteral("可用耀券"));
    m_moneyLabel = proceedsAmount(
        *m_profileView, QRectF(width / 2, 140, width / 2, 50), QStringLiteral("可提现(元)"));
}

void LQProceedsViewController::initActions()
{
    const qreal width = ui::Screen::main().bounds().width();
    // The running top edge starts at 200 + 30 = 230, and each button moves it by 50 + 20, so the
    // second button sits at 300.
    qreal top = LQPaymentStyle::kBandHeight + 30;
    // top is captured by reference so that it carries over from one button to the next; the lambda
    // must therefore not outlive this method.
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
    // There is no null check because loadUserInfos drops null details. Text that is not a number
    // shows as 0, and money always gets two decimals, so 12.5 reads 12.50.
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
    // Both outcomes share this step. The overlay hangs on the page's view, so it is removed only
    // while the page lives; the alert and the toast do not use the page and appear either way.
    const auto dismiss = [this, alive] {
        if (alive)
            LQLoadingView::dismissProgressViewWithView(view().get());
    };
    // Bound to WeChat or not, the withdrawal goes through the official account.
    LQSettingHttpRequest::getThirdPartyAccountWithSuccess(
        [dismiss](const auto &) {
            dismiss();
            // Copied before the alert opens, so the name is on the pasteboard whichever button the
            // user picks.
            LQPaymentScreens::copyOfficialAccount();
            LQAlertView::showAlertWithTitle(QStringLiteral("耀耀公众号提现"),
                QStringLiteral("微信右上角+号，添加朋友，搜索耀耀公众号，关注即可申请提现"),
                QStringLiteral("取消"), QStringList { QStringLiteral("打开微信") }, [](int index) {
                    // Index 1 stands for the extra button "打开微信"; any other answer leaves WeChat
                    // closed.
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

// Works in two steps: the login supplies a record, and its openid, type, picture and nickname are
// then bound to the account. Keys absent from the record go out as empty text or 0. A failed login
// shows a fixed text, a failed binding the message it came with. None of the callbacks captures
// the page, so they also run after it has closed.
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
