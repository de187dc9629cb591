/*
 * Shows the gifts that can be sold in a grid, gathers the counts chosen in its cells and sells
 * them in one request. A list reply goes through showList, which refills both the array behind the
 * grid and the map that gives prices by gid. Each cell reports its count to choose, which updates
 * m_sellGiftsDict and has the worth in the bottom bar worked out again. The sell button sends that
 * map; sold then shows the gifts left over and empties the choice. Reply handlers hold a token of
 * m_guard and do nothing once it has ended.
 */
#include "LQGiftsSellViewController.h"

#include "Button.h"
#include "CollectionView.h"
#include "Font.h"
#include "LQDialogView.h"
#include "LQEmptyView.h"
#include "LQGiftsSellCollectionViewCell.h"
#include "LQLoadingView.h"
#include "LQNotificationCenter.h"
#include "LQZoneCacheOperate.h"
#include "LQZoneHttpRequest.h"
#include "LQZoneStyle.h"
#include "Label.h"
#include "TextInput.h"

namespace
{
constexpr qreal kSellBarHeight = 50;
constexpr qreal kSellButtonWidth = 110;
constexpr qreal kSellWalletFont = 16;
const QColor kSellBackground { 0xF4, 0xF4, 0xF4 };
const QColor kSellWallet { 0xFF, 0x66, 0x00 };
} // namespace

LQGiftsSellViewController::LQGiftsSellViewController() = default;

LQGiftsSellViewController::~LQGiftsSellViewController()
{
    // The guard ends first, so a reply that comes later finds its token dead and does not touch
    // this object.
    m_guard.end();
    // The grid is null when viewDidLoad never ran. It is shared and could outlive this controller,
    // so its plain pointers back here are cleared.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

void LQGiftsSellViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("礼物出售"));
    enableNavigationBackWithPopFunction(BackPop, true);
    view()->setBackgroundColor(kSellBackground);
    // Both setup methods must run before the two calls below: the total is written to
    // m_walletLabel, and the request hides m_noDataView.
    setupGrid();
    setupBottomBar();
    calculateNumberUpateView();
    requestList();
}

void LQGiftsSellViewController::setupGrid()
{
    // The empty-state view lies behind the grid, which hides while it has no items.
    m_noDataView = std::make_shared<LQEmptyView>();
    m_noDataView->contentLabel->setText(QStringLiteral("暂无可出售的礼物"));
    view()->addSubview(m_noDataView);
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    m_collectionView = std::make_shared<ui::CollectionView>(QRectF(), layout);
    m_collectionView->setBackgroundColor(kSellBackground);
    m_collectionView->registerClass<LQGiftsSellCollectionViewCell>(
        LQGiftsSellCollectionViewCell::kReuseId);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    view()->addSubview(m_collectionView);
}

void LQGiftsSellViewController::setupBottomBar()
{
    m_bottomBar = std::make_shared<ui::View>();
    m_bottomBar->setBackgroundColor(Qt::white);
    m_walletLabel = std::make_shared<ui::Label>();
    m_walletLabel->setFont(ui::Font::system(kSellWalletFont));
    m_walletLabel->setTextColor(kSellWallet);
    m_sellButton = std::make_shared<ui::Button>();
    m_sellButton->setBackgroundColor(LQZoneStyle::kDarkText);
    m_sellButton->setTitle(QStringLiteral("出售"));
    m_sellButton->setTitleColor(Qt::white);
    m_sellButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onSellButtonClickAction(); });
    m_bottomBar->addSubview(m_walletLabel);
    m_bottomBar->addSubview(m_sellButton);
    view()->addSubview(m_bottomBar);
}

void LQGiftsSellViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    const QRectF box = view()->bounds();
    // The view starts under the navigation bar.
    const QRectF grid(0, 0, box.width(), box.height() - kSellBarHeight);
    m_collectionView->setFrame(grid);
    m_noDataView->setFrame(grid);
    m_bottomBar->setFrame({ 0, grid.bottom(), box.width(), kSellBarHeight });
    // In a box 375 wide the label runs from 15 to 250 and the button starts at 265, which leaves
    // 15 free on either side of the label.
    m_walletLabel->setFrame({ 15, 0, box.width() - kSellButtonWidth - 30, kSellBarHeight });
    m_sellButton->setFrame({ box.width() - kSellButtonWidth, 0, kSellButtonWidth, kSellBarHeight });
}

void LQGiftsSellViewController::requestList()
{
    LQLoadingView::showProgressViewWithContentMessage({}, view().get());
    // Hidden while the request runs, so that the user is not told there are no gifts before the
    // reply is in. Both reply handlers show it again.
    m_noDataView->setHidden(true);
    const auto alive = m_guard.token();
    LQZoneHttpRequest::getSellGiftListWithExpire(
        false,
        [this, alive](const QList<std::shared_ptr<LQSellGiftModel>> &gifts, int) {
            if (!alive)
                return;
            showList(gifts);
            LQLoadingView::dismissProgressViewWithView(view().get());
            // This is right with gifts in the list too: the grid was added above this view and its
            // opaque background covers it.
            m_noDataView->setHidden(false);
        },
        [this, alive](const QString &msg, int) {
            if (!alive)
                return;
            LQLoadingView::dismissProgressViewWithView(view().get());
            m_noDataView->setHidden(false);
            LQDialogView::showDialog(msg);
        });
}

// Replaces the list and the prices together, so that a choice is valued with the gifts on show. It
// serves the first load as well as the reply to a sale.
void LQGiftsSellViewController::showList(const QList<std::shared_ptr<LQSellGiftModel>> &gifts)
{
    m_dataSourceArray = gifts;
    // Every gift on show has its price, also one new in a sale's reply.
    m_dataSourceDictionary.clear();
    for (const auto &gift : gifts) {
        // A null entry gets no price but keeps its place in the array, so rows still match the
        // reply. If two gifts share a gid, the later one sets the price.
        if (gift)
            m_dataSourceDictionary.insert(gift->gid, gift);
    }
    m_collectionView->reloadData();
}

int LQGiftsSellViewController::numberOfItemsInSection(ui::CollectionView &collection, int)
{
    collection.setHidden(m_dataSourceArray.isEmpty());
    return int(m_dataSourceArray.size());
}

ui::CollectionViewCell::Ptr LQGiftsSellViewController::cellForItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQGiftsSellCollectionViewCell>(
        collection.dequeueReusableCell(LQGiftsSellCollectionViewCell::kReuseId, path));
    const auto gift = m_dataSourceArray.value(path.row);
    cell->setSellGiftModel(gift);
    const QString gid = gift ? gift->gid : QString();
    // Set on each dequeue because cells are reused: a callback left from an earlier row would book
    // the count under the wrong gift. The gid is captured by value, so the callback does not
    // depend on the row or the array staying as they are.
    cell->clickBock = [this, gid](qint64 count) { choose(gid, count); };
    return cell;
}

void LQGiftsSellViewController::didSelectItemAtIndexPath(
    ui::CollectionView &, const ui::IndexPath &)
{
    ui::TextInput::endEditing(*view(), true);
}

QSizeF LQGiftsSellViewController::sizeForItemAtIndexPath(
    ui::CollectionView &collection, ui::CollectionViewFlowLayout &, const ui::IndexPath &)
{
    // An item as wide as the grid gives one gift per line.
    return { collection.width(), kItemHeight };
}

// The count is the new total for the gift, not a step: 2 followed by 3 leaves 3 in the map. A
// count of 0 removes the entry, so an empty map means that nothing is chosen.
void LQGiftsSellViewController::choose(const QString &gid, qint64 count)
{
    if (count != 0)
        m_sellGiftsDict.insert(gid, count);
    else
        m_sellGiftsDict.remove(gid);
    calculateNumberUpateView();
}

void LQGiftsSellViewController::calculateNumberUpateView()
{
    // Adds up price times count. Prices of "10" and "2.5" with counts of 3 and 2 give 30 + 5,
    // shown as "+35". A gid without a gift in the price map adds nothing, and a price that does
    // not parse as a number counts as 0.
    double worth = 0;
    for (auto it = m_sellGiftsDict.cbegin(); it != m_sellGiftsDict.cend(); ++it) {
        const auto gift = m_dataSourceDictionary.value(it.key());
        if (gift)
            worth += double(gift->diamond.toFloat()) * double(it.value());
    }
    m_walletLabel->setText(QString::asprintf("+%.0f", worth) + QStringLiteral("橙钻"));
}

void LQGiftsSellViewController::onSellButtonClickAction()
{
    m_sellGiftsDict.removeIf([](const auto &entry) { return entry.value() == 0; });
    if (m_sellGiftsDict.isEmpty()) {
        LQDialogView::showDialog(kEmptyChoice);
        return;
    }
    // Blocks a second tap from sending the same choice while the request is under way. Success and
    // failure must each switch the button on again, or no further sale could be started.
    m_sellButton->setUserInteractionEnabled(false);
    QVariantMap giftInfo;
    for (auto it = m_sellGiftsDict.cbegin(); it != m_sellGiftsDict.cend(); ++it)
        giftInfo.insert(it.key(), it.value());
    const auto alive = m_guard.token();
    LQZoneCacheOperate::doSellGiftWithExpire(
        false, giftInfo,
        [this, alive](double diamonds, const QList<std::shared_ptr<LQSellGiftModel>> &left, int) {
            if (alive)
                sold(diamonds, left);
        },
        [this, alive](const QString &msg) {
            if (!alive)
                return;
            LQDialogView::showDialog(msg);
            // The choice is left as it was after a failure, so another tap sends it again.
            m_sellButton->setUserInteractionEnabled(true);
        });
}

void LQGiftsSellViewController::sold(
    double diamonds, const QList<std::shared_ptr<LQSellGiftModel>> &left)
{
    LQDialogView::showDialog(
        QString::asprintf("%.0f", diamonds).prepend(QStringLiteral("恭喜您成功获取"))
        + QStringLiteral("橙钻"));
    showList(left);
    // The sold counts must go before the total is worked out, so that the label returns to "+0"
    // and the next tap cannot send them again.
    m_sellGiftsDict.clear();
    calculateNumberUpateView();
    m_sellButton->setUserInteractionEnabled(true);
    // Sent last, when the list, the choice and the button are already in their new state for an
    // observer that looks at them.
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("ZoneUpdateGifts"), 1);
}
