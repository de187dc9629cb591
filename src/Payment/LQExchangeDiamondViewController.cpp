/*
 * Lists the offers under the user's two balances and carries a tapped row through confirmation,
 * the exchange request and its result. A tap goes from didSelectRowAtIndexPath to confirmOffer,
 * and only the confirming answer calls exchange. Success reloads the balances; a shortage of
 * coupons leads to the recharge screen. Alerts and requests can answer after this screen is gone,
 * so their callbacks hold a token from m_guard and test it before using the controller.
 */
#include "LQExchangeDiamondViewController.h"

#include "Font.h"
#include "LQAlertView.h"
#include "LQDialogView.h"
#include "LQExchangeDiamondTableViewCell.h"
#include "LQLoadingView.h"
#include "LQPaymentCacheOperate.h"
#include "LQPaymentScreens.h"
#include "LQPaymentStyle.h"
#include "LQRechargeViewController.h"
#include "LQUserInfosModel.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TableView.h"

namespace
{

constexpr qreal kExchangeBalancesHeight = 120;
// The balance panel's 120 points plus a gap of 20, so the table starts at 140.
constexpr qreal kExchangeTableTop = kExchangeBalancesHeight + 20;

// Adds a caption and a value below it to parent and returns only the value label, since the
// caption never changes. The value starts 24 below the frame's top and is 36 high, which fills the
// 60 points the callers pass; the frame's own height is not read.
std::shared_ptr<ui::Label> exchangeBalanceLabel(
    ui::View &parent, const QRectF &frame, const QString &caption)
{
    auto title = std::make_shared<ui::Label>(QRectF(frame.left(), frame.top(), frame.width(), 20));
    title->setText(caption);
    title->setFont(ui::Font::system(13));
    title->setTextColor(LQPaymentStyle::kGrayText);
    title->setTextAlignment(Qt::AlignCenter);
    auto value
        = std::make_shared<ui::Label>(QRectF(frame.left(), frame.top() + 24, frame.width(), 36));
    value->setFont(ui::Font::system(26, ui::Font::Weight::Bold));
    value->setTextColor(LQPaymentStyle::kOrange);
    value->setTextAlignment(Qt::AlignCenter);
    parent.addSubview(title);
    parent.addSubview(value);
    return value;
}

} // namespace

LQExchangeDiamondViewController::LQExchangeDiamondViewController() = default;

LQExchangeDiamondViewController::~LQExchangeDiamondViewController()
{
    // Ends the guard whose tokens the pending callbacks test before they touch this controller.
    m_guard.end();
}

void LQExchangeDiamondViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("兑换橙钻"));
    enableNavigationBackWithPopFunction(BackPop, true);
    view()->setBackgroundColor(LQPaymentStyle::kPage);
    // Has to come before the first getUsersDataWithType, whose callback writes to the two labels
    // made here.
    initBalances();
    const qreal width = ui::Screen::main().bounds().width();
    // The height is 0 for now; calculateTableViewHeight sets it once the offers are known.
    m_tableView = std::make_shared<ui::TableView>(
        QRectF(0, kExchangeTableTop, width, 0), ui::TableView::Style::Plain);
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setTableFooterView(std::make_shared<ui::View>());
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerClass(LQExchangeDiamondTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<LQExchangeDiamondTableViewCell>(id); });
    view()->addSubview(m_tableView);
    getUsersDataWithType(1);
    // Fill, measure, reload: the height is computed from the number of offers, so the list must be
    // filled before it is measured.
    getDataSource();
    calculateTableViewHeight();
    m_tableView->reloadData();
}

void LQExchangeDiamondViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    // Loads again on each appearance, so the balances are fresh when the user comes back from the
    // recharge screen.
    getUsersDataWithType(1);
}

void LQExchangeDiamondViewController::initBalances()
{
    const qreal width = ui::Screen::main().bounds().width();
    auto panel = std::make_shared<ui::View>(QRectF(0, 0, width, kExchangeBalancesHeight));
    panel->setBackgroundColor(Qt::white);
    m_bondLabel
        = exchangeBalanceLabel(*panel, QRectF(0, 24, width / 2, 60), QStringLiteral("可兑换耀券"));
    m_diamondLabel = exchangeBalanceLabel(
        *panel, QRectF(width / 2, 24, width / 2, 60), QStringLiteral("橙钻"));
    view()->addSubview(panel);
}

void LQExchangeDiamondViewController::getUsersDataWithType(quint32 type)
{
    LQPaymentScreens::loadUserInfos(
        type, m_guard.token(), [this](const std::shared_ptr<LQUserInfosModel> &infos) {
            m_diamondLabel->setText(infos->diamond);
            m_bondLabel->setText(infos->activebonds);
        });
}

void LQExchangeDiamondViewController::getDataSource()
{
    // Clearing first keeps a repeated call from listing the offers twice.
    m_dataSource.clear();
    const QStringList diamonds { "100", "300", "500", "1000", "5000" };
    // The coupon price is derived from the diamonds at ten to one: "100" gives 100 * 10 and the
    // text "1000券". confirmOffer relies on the unit being exactly one character at the end.
    for (int i = 0; i < diamonds.size(); ++i)
        m_dataSource << QVariantMap { { "eid", QString::number(i + 1) }, { "diamond", diamonds[i] },
            { "bond", QStringLiteral("%1券").arg(diamonds[i].toLongLong() * 10) } };
}

// Makes the table just as tall as its rows, but no taller than the screen less kTableGap. On a
// screen 667 points high the limit is 667 - 270 = 397; rows beyond that are reached by scrolling.
void LQExchangeDiamondViewController::calculateTableViewHeight()
{
    const qreal rows = qreal(m_dataSource.size()) * LQPaymentStyle::kRowHeight;
    const qreal room = ui::Screen::main().bounds().height() - kTableGap;
    QRectF frame = m_tableView->frame();
    frame.setHeight(std::min(rows, room));
    m_tableView->setFrame(frame);
}

// Must give the same height that calculateTableViewHeight multiplies by, or the frame would no
// longer fit the rows.
qreal LQExchangeDiamondViewController::heightForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &)
{
    return LQPaymentStyle::kRowHeight;
}

ui::TableViewCell::Ptr LQExchangeDiamondViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // The downcast holds because viewDidLoad registered this cell class under kReuseId.
    auto cell = std::static_pointer_cast<LQExchangeDiamondTableViewCell>(
        table.dequeueReusableCell(LQExchangeDiamondTableViewCell::kReuseId, path));
    const QVariantMap offer = m_dataSource.value(path.row).toMap();
    cell->setOffer(offer.value("diamond").toString(), offer.value("bond").toString());
    return cell;
}

void LQExchangeDiamondViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, true);
    confirmOffer(path.row);
}

// A row outside the list yields an empty map and ends here without an alert, so the method can be
// called with any row.
void LQExchangeDiamondViewController::confirmOffer(int row)
{
    const QVariantMap offer = m_dataSource.value(row).toMap();
    if (offer.isEmpty())
        return;
    QString bonds = offer.value("bond").toString();
    // Drops the unit, "1000券" to "1000", because the sentence below supplies its own word for the
    // coupons.
    bonds.chop(1);
    const QString diamond = offer.value("diamond").toString();
    const auto alive = m_guard.token();
    LQAlertView::showAlertWithTitle(QString(),
        QStringLiteral("您将使用%1耀券兑换%2橙钻, 确定将扣除耀券并充值。").arg(bonds, diamond),
        QString(), QStringList { QStringLiteral("取消"), QStringLiteral("确定") },
        [this, alive, diamond](int index) {
            // Index 1 is the second title, "确定"; any other answer leaves the balances alone. The
            // token comes first, so exchange is not called on a controller that is gone.
            if (alive && index == 1)
                exchange(diamond.toLongLong());
        });
}

// Sends only the number of diamonds; the coupon price shown in the alert is not part of the call.
// The progress view opened here has to be closed on both outcomes.
void LQExchangeDiamondViewController::exchange(qint64 diamond)
{
    LQLoadingView::showProgressViewWithMessage(QString());
    const auto alive = m_guard.token();
    LQPaymentCacheOperate::bondsExchangeDiamondWithDiamond(
        diamond,
        [this, alive](const QVariantMap &) {
            // Closed before the token is tested. The progress view does not belong to this
            // controller, so it would stay up if the screen had gone and the return came first.
            LQLoadingView::dismissProgressView();
            if (!alive)
                return;
            // Fetches the new balances from the service instead of working them out from the
            // offer.
            getUsersDataWithType(1);
            LQAlertView::showAlertWithTitle(QString(), QStringLiteral("橙钻兑换成功！"), QString(),
                QStringList { QStringLiteral("确定") }, {});
        },
        [this, alive](const QString &msg, int code) {
            LQLoadingView::dismissProgressView();
            if (!alive)
                return;
            // Every failure except kTooFewBonds just shows the message that came with it. That one
            // code gets an alert with a way on to the recharge screen.
            if (code != kTooFewBonds)
                return LQDialogView::showDialog(msg);
            LQAlertView::showAlertWithTitle(QString(), QStringLiteral("耀券不足, 无法兑换橙钻。"),
                QString(), QStringList { QStringLiteral("取消"), QStringLiteral("购买橙钻") },
                [this, alive](int index) {
                    // The navigation controller is looked up when the answer arrives, not when the
                    // alert opens, because the screen may have left its stack in between.
                    if (alive && index == 1 && navigationController())
                        navigationController()->pushViewController(
                            std::make_shared<LQRechargeViewController>(), true);
                });
        });
}
