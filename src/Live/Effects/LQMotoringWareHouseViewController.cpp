/*
 * Shows the user's vehicles in a table above a buy button and lets a tap change the current one.
 * viewDidLoad builds the views and hands the refresh header a callback that runs
 * getMyMotoringList; a successful reply replaces m_motoringArr and reloads the table, which then
 * asks this object for its rows. A tap first writes the expected result into the shared models,
 * then sends the request, and the reply confirms or undoes it. Button, header and request
 * callbacks capture a bare this, so they test a guard token before touching any member.
 */
#include "LQMotoringWareHouseViewController.h"

#include "Button.h"
#include "Font.h"
#include "LQDialogView.h"
#include "LQMotoringTableViewCell.h"
#include "LQRefreshHeader.h"
#include "LQServerUrls.h"
#include "LQWebViewController.h"
#include "LQZoneHttpRequest.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TableView.h"

namespace
{
const QColor kListBackground(0xF4, 0xF4, 0xF4);
const QColor kBuyTitleColour(0x21, 0x22, 0x23);
constexpr qreal kBuyFontPt = 16;
const QString kBuyFontFamily = QStringLiteral("Georgia");
const QString kCurrent = QStringLiteral("1");
const QString kNotCurrent = QStringLiteral("0");
const QString kChanging = QStringLiteral("2");
} // namespace

LQMotoringWareHouseViewController::LQMotoringWareHouseViewController()
{
    setTitle(kTitle);
}

LQMotoringWareHouseViewController::~LQMotoringWareHouseViewController()
{
    // Must come first: from here on the tokens held by the button, the header and unanswered
    // requests test false, so a late callback does nothing.
    m_guard.end();
    // The table is null if viewDidLoad never ran. It is shared and may outlive the controller, so
    // its raw pointers back are cleared.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void LQMotoringWareHouseViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    enableNavigationBackWithPopFunction(BackPop, true);
    const QRectF screen = ui::Screen::main().bounds();
    // What the button and the navigation area leave over: a screen 667 high gives 667 - 50 - 64 =
    // 553, which is also the button's top edge.
    const qreal listHeight = screen.height() - kButtonHeight - kNavigationHeight;

    m_tableView = std::make_shared<ui::TableView>(
        QRectF(0, 0, screen.width(), listHeight), ui::TableView::Style::Plain);
    m_tableView->setBackgroundColor(kListBackground);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerClass<LQMotoringTableViewCell>(
        QString::fromLatin1(LQMotoringTableViewCell::kReuseId));
    view()->addSubview(m_tableView);

    m_buyMotoringBtn
        = std::make_shared<ui::Button>(QRectF(0, listHeight, screen.width(), kButtonHeight));
    m_buyMotoringBtn->setTitle(kBuyTitle);
    m_buyMotoringBtn->setTitleColor(kBuyTitleColour);
    m_buyMotoringBtn->titleLabel()->setFont(ui::Font::named(kBuyFontFamily, kBuyFontPt));
    const auto alive = m_guard.token();
    m_buyMotoringBtn->addTarget(ui::Control::TouchUpInside, [this, alive](ui::Control &) {
        if (alive)
            buyMotoringBtnClick();
    });
    view()->addSubview(m_buyMotoringBtn);

    m_header = std::make_shared<LQRefreshHeader>([this, alive] {
        if (alive)
            getMyMotoringList();
    });
    m_tableView->addSubview(m_header);
    // Nothing here calls getMyMotoringList directly; the first load is left to the header's
    // callback.
    m_header->beginRefreshing();
}

void LQMotoringWareHouseViewController::getMyMotoringList()
{
    const auto alive = m_guard.token();
    LQZoneHttpRequest::requestMotoringWareHouseWithSuccess(
        [this, alive](const LQZoneHttpRequest::Models<LQZoneMotoringModel> &vehicles) {
            if (!alive)
                return;
            m_header->endRefreshing();
            // Only success touches the list; after a failure the rows already shown stay.
            m_motoringArr = vehicles;
            m_tableView->reloadData();
        },
        [this, alive](const QString &msg, int) {
            if (!alive)
                return;
            m_header->endRefreshing();
            LQDialogView::showDialog(msg);
        });
}

void LQMotoringWareHouseViewController::buyMotoringBtnClick()
{
    auto web = std::make_shared<LQWebViewController>();
    web->setWebUrlString(LQServerUrls::web(kStorePath));
    // Without a navigation controller the new page is simply dropped and the click has no effect.
    if (auto *nav = navigationController())
        nav->pushViewController(web, true);
}

int LQMotoringWareHouseViewController::numberOfRowsInSection(ui::TableView &, int)
{
    return int(m_motoringArr.size());
}

ui::TableViewCell::Ptr LQMotoringWareHouseViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell
        = table.dequeueReusableCell(QString::fromLatin1(LQMotoringTableViewCell::kReuseId), path);
    // A row past the end gets a cell with no model set. The cast relies on viewDidLoad having
    // registered this class under the same reuse id.
    if (path.row < m_motoringArr.size())
        static_cast<LQMotoringTableViewCell &>(*cell).setModel(m_motoringArr.at(path.row));
    return cell;
}

qreal LQMotoringWareHouseViewController::heightForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &)
{
    return LQMotoringTableViewCell::kRowHeight;
}

void LQMotoringWareHouseViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // One change at a time: a second one would leave two rows marked.
    if (m_changePending || path.row < 0 || path.row >= m_motoringArr.size())
        return;
    // A shared pointer of its own keeps the model alive until the reply, even if a refresh
    // replaces the list meanwhile.
    const auto chosen = m_motoringArr.at(path.row);
    if (chosen->status == kCurrent)
        return;
    // With statuses 0, 1, 0 a tap on the third row gives 0, 0, 2 at once; success turns that into
    // 0, 0, 1 and failure back into 0, 1, 0.
    for (const auto &vehicle : m_motoringArr) {
        if (vehicle->status == kCurrent) {
            vehicle->status = kNotCurrent;
            m_lastClickedModel = vehicle;
        }
    }
    chosen->status = kChanging;
    m_changePending = true;
    table.reloadData();

    const auto alive = m_guard.token();
    LQZoneHttpRequest::requestSelectCurrentMotoringWithMid(
        chosen->mid,
        [this, alive, chosen] {
            if (!alive)
                return;
            m_changePending = false;
            chosen->status = kCurrent;
            // The search compares pointers, not ids. If a refresh brought new model objects the
            // result is -1 and no row is reloaded, but refreshBlock still runs.
            const int row = int(m_motoringArr.indexOf(chosen));
            if (row >= 0)
                m_tableView->reloadRows(
                    { ui::IndexPath { 0, row } }, ui::TableView::RowAnimation::Fade);
            if (refreshBlock)
                refreshBlock();
        },
        [this, alive, chosen](const QString &, int) {
            if (!alive)
                return;
            m_changePending = false;
            chosen->status = kNotCurrent;
            // The pointer is weak, so once the list has dropped the old model there is nothing to
            // restore.
            if (const auto previous = m_lastClickedModel.lock())
                previous->status = kCurrent;
            m_tableView->reloadData();
        });
}
