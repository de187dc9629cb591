/*
 * Shows the diamond and gold balances in a coloured band above a short menu that leads to buying,
 * exchanging and earning. Balances are requested on each appearance, and every answer passes
 * through showInfos, which writes both labels. Review mode takes away the exchange row and the
 * recharge shortcut. The row stays in the table at height 0 so that the row numbers keep matching
 * WalletRow, and the height, cell and selection methods all apply that same test.
 */
#include "LQOrangeDiamondViewController.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQExchangeDiamondViewController.h"
#include "LQPaymentScreens.h"
#include "LQPaymentStyle.h"
#include "LQRechargeViewController.h"
#include "LQRouter.h"
#include "LQUserInfosModel.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TableView.h"

namespace
{

const QString kWalletCellId = QStringLiteral("TableCell");
const QColor kWalletSystemGray { 0x8E, 0x8E, 0x93 };
constexpr int kWalletRowFontSize = 16;
constexpr int kWalletCaptionFontSize = 13;
// The values are row numbers, so they must follow the order of the titles put into m_dataSource in
// viewDidLoad.
enum WalletRow { WalletCaption = 0, WalletBuy = 1, WalletExchange = 2, WalletEarn = 3 };

} // namespace

LQOrangeDiamondViewController::LQOrangeDiamondViewController() = default;

LQOrangeDiamondViewController::~LQOrangeDiamondViewController()
{
    m_guard.end();
}

// Shrinks the balance as it gets longer, counting characters rather than measuring width: "88"
// gets 36, "1500" gets 30 and "25000" gets 24. An empty balance also gets 36.
int LQOrangeDiamondViewController::diamondFontSize(const QString &diamond)
{
    if (diamond.size() <= 2)
        return 36;
    return diamond.size() <= 4 ? 30 : 24;
}

void LQOrangeDiamondViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(LQPaymentStyle::kPage);
    // The band comes first because viewWillAppear and showInfos use the views it creates.
    initBand();
    initTable();
    m_dataSource = { QStringLiteral("你还可以"), QStringLiteral("购买橙钻"),
        QStringLiteral("兑换橙钻"), QStringLiteral("赚取耀币") };
    // Read once, before the reload that depends on it, so the exchange row does not change while
    // this screen lives. The recharge shortcut differs: it is checked again on every appearance.
    m_shouldShowMyDimond = !LQPaymentScreens::isReviewMode();
    m_tableView->reloadData();
    // The band brings its own title and back button, which take the navigation bar's place.
    setNavigationBarHidden(true);
}

void LQOrangeDiamondViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    // Two separate requests feed the same two labels, so the answer that arrives last decides what
    // they show.
    getUsersDataWithType(1);
    getUsersDataWithType(3);
    m_lackMonenyBtn->setHidden(LQPaymentScreens::isReviewMode());
    LQPaymentScreens::styleBalanceBand(*m_orangeMoneyView);
}

void LQOrangeDiamondViewController::initBand()
{
    const qreal width = ui::Screen::main().bounds().width();
    // The first action belongs to the back button and the second to the spending record. Only the
    // band and the balance button are kept from the result, as later methods restyle the one and
    // fill the other.
    const LQPaymentScreens::BalanceBand band = LQPaymentScreens::addBalanceBand(
        *view(),
        { QStringLiteral("我的橙钻"), QStringLiteral("消费记录"), QStringLiteral("橙钻余额") },
        [this] { onBackButtonClickAction(); }, [this] { onConsumerRecordButtonClickAction(); });
    m_orangeMoneyView = band.band;
    m_diamondButton = band.balance;
    // The positions from here on are relative to the band, not the screen. The gold label and the
    // exchange button share the line at 160.
    m_goldLabel = std::make_shared<ui::Label>(QRectF(15, 160, width / 2, 24));
    m_goldLabel->setTextColor(Qt::white);
    m_goldLabel->setFont(ui::Font::system(14));
    m_orangeMoneyView->addSubview(m_goldLabel);
    m_orangeMoneyView->addSubview(LQPaymentScreens::bandButton(QRectF(width - 100, 160, 90, 24),
        QStringLiteral("耀币兑换"), [this] { onGoldExchangeButtonClickAction(); }));
    // Half of its width of 120 is taken off the centre: at a width of 375 it runs from 127.5 to
    // 247.5.
    m_lackMonenyBtn = LQPaymentScreens::bandButton(
        QRectF(width / 2 - 60, 140, 120, 20), QStringLiteral("橙钻不足? 去充值"), [this] {
            // Looked up at the moment of the press; without a navigation controller the press does
            // nothing.
            if (navigationController())
                navigationController()->pushViewController(
                    std::make_shared<LQRechargeViewController>(), true);
        });
    m_lackMonenyBtn->titleLabel()->setFont(ui::Font::system(12));
    m_orangeMoneyView->addSubview(m_lackMonenyBtn);
}

void LQOrangeDiamondViewController::initTable()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    // Fills what the band leaves: it starts at kBandHeight and ends at the bottom of the screen.
    m_tableView
        = std::make_shared<ui::TableView>(QRectF(0, LQPaymentStyle::kBandHeight, screen.width(),
                                              screen.height() - LQPaymentStyle::kBandHeight),
            ui::TableView::Style::Plain);
    m_tableView->setBackgroundColor(LQPaymentStyle::kPage);
    m_tableView->setSeparatorColor(LQPaymentStyle::kHairline);
    m_tableView->setTableFooterView(std::make_shared<ui::View>());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerClass(kWalletCellId, [](const QString &id) {
        return std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, id);
    });
    view()->addSubview(m_tableView);
}

// Hands over the guard's token along with the callback, since the answer may come after this
// controller is gone.
void LQOrangeDiamondViewController::getUsersDataWithType(quint32 type)
{
    LQPaymentScreens::loadUserInfos(type, m_guard.token(),
        [this](const std::shared_ptr<LQUserInfosModel> &infos) { showInfos(infos); });
}

void LQOrangeDiamondViewController::showInfos(const std::shared_ptr<LQUserInfosModel> &infos)
{
    m_goldLabel->setText(QStringLiteral("耀币: %1").arg(infos->gold));
    m_diamondButton->setTitle(infos->diamond);
    // The size depends on the new text's length, so the font is set again with every balance.
    m_diamondButton->titleLabel()->setFont(
        ui::Font::named(QStringLiteral("Georgia"), diamondFontSize(infos->diamond)));
}

void LQOrangeDiamondViewController::onBackButtonClickAction()
{
    popViewController();
}

void LQOrangeDiamondViewController::onConsumerRecordButtonClickAction()
{
    LQPaymentScreens::pushServicePage(
        navigationController(), QStringLiteral("withdraw/trade.html"));
}

void LQOrangeDiamondViewController::onGoldExchangeButtonClickAction()
{
    LQPaymentScreens::pushServicePage(navigationController(), QStringLiteral("withdraw/coin.html"));
}

qreal LQOrangeDiamondViewController::heightForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    // The condition covers the whole "row and not shown" test: only the exchange row can collapse
    // to 0, and the others keep kRowHeight.
    return path.row == WalletExchange && !m_shouldShowMyDimond ? 0 : kRowHeight;
}

ui::TableViewCell::Ptr LQOrangeDiamondViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // The collapsed row gets a blank cell of its own, so no title or arrow is set up for it and no
    // reusable cell is spent on it.
    if (path.row == WalletExchange && !m_shouldShowMyDimond)
        return std::make_shared<ui::TableViewCell>();
    auto cell = table.dequeueReusableCell(kWalletCellId, path);
    cell->textLabel()->setText(m_dataSource.value(path.row));
    // Font, colour, selection style and arrow are set for both kinds of row, because a reused cell
    // still carries the look of the row it served before. Setting them only for the caption would
    // let its grey, arrowless look turn up on a menu row.
    const bool caption = path.row == WalletCaption;
    cell->textLabel()->setFont(ui::Font::system(
        caption ? kWalletCaptionFontSize : kWalletRowFontSize, ui::Font::Weight::Light));
    cell->textLabel()->setTextColor(caption ? kWalletSystemGray : QColor(Qt::black));
    cell->setSelectionStyle(caption ? ui::TableViewCell::SelectionStyle::None
                                    : ui::TableViewCell::SelectionStyle::Default);
    cell->setAccessoryType(caption ? ui::TableViewCell::AccessoryType::None
                                   : ui::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void LQOrangeDiamondViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // Clears the highlight first, so the row is not still marked when the user returns from the
    // next screen.
    table.deselectRowAtIndexPath(path, true);
    ui::NavigationController *navigation = navigationController();
    switch (path.row) {
    case WalletBuy:
        if (navigation)
            navigation->pushViewController(std::make_shared<LQRechargeViewController>(), true);
        break;
    case WalletExchange:
        // Repeats the visibility test, so the collapsed row opens nothing even if it is selected.
        if (navigation && m_shouldShowMyDimond)
            navigation->pushViewController(
                std::make_shared<LQExchangeDiamondViewController>(), true);
        break;
    // Goes through the router and so works without a navigation controller, unlike the two rows
    // above.
    case WalletEarn:
        LQRouter::openMissionHall();
        break;
    // The caption row ends up here: a tap on it leads nowhere.
    default:
        break;
    }
}
