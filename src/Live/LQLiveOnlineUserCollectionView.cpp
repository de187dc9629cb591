/*
 * Draws the room header's strip of online users as one horizontal row and serves as its own data
 * source and delegate. The owner fills the array through setDataArray(), which stores it without
 * redrawing, so the row shows the new users at the next reload, such as the one setGuardUid()
 * makes. Taps and scrolling leave through userClick and askForMoreUsers; either may be unset, and
 * then the event is dropped.
 */
#include "LQLiveOnlineUserCollectionView.h"

#include "CollectionViewFlowLayout.h"
#include "LQLiveOnlineUserCollectionViewCell.h"
#include "LQRoomUsersManager.h"
#include "OnlineUserInfoModel.h"

namespace
{
constexpr qreal kItemWidthPerHeight = 0.85;
} // namespace

LQLiveOnlineUserCollectionView::LQLiveOnlineUserCollectionView(const QRectF &frame)
    : ui::CollectionView(frame, std::make_shared<ui::CollectionViewFlowLayout>())
{
    auto &layout = static_cast<ui::CollectionViewFlowLayout &>(collectionViewLayout());
    layout.setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout.setMinimumLineSpacing(0);
    setBounces(false);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    setBackgroundColor(Qt::transparent);
    registerClass<LQLiveOnlineUserCollectionViewCell>(
        QString::fromLatin1(LQLiveOnlineUserCollectionViewCell::kReuseId));
    setDataSource(this);
    setDelegate(this);
    updateItemSize();
}

LQLiveOnlineUserCollectionView::~LQLiveOnlineUserCollectionView()
{
    // Both point at this object, whose overrides are gone once the base destructor runs, so they
    // are cleared first.
    setDataSource(nullptr);
    setDelegate(nullptr);
}

void LQLiveOnlineUserCollectionView::setGuardUid(const QString &uid)
{
    m_guardUid = uid;
    reloadData();
}

void LQLiveOnlineUserCollectionView::setFrame(const QRectF &frame)
{
    ui::CollectionView::setFrame(frame);
    updateItemSize();
}

void LQLiveOnlineUserCollectionView::updateItemSize()
{
    auto &layout = static_cast<ui::CollectionViewFlowLayout &>(collectionViewLayout());
    // The width follows the strip's height: a strip 40 high gets items 34 wide.
    const QSizeF size(kItemWidthPerHeight * height(), height());
    if (layout.itemSize() != size)
        layout.setItemSize(size);
}

int LQLiveOnlineUserCollectionView::numberOfItemsInSection(ui::CollectionView &, int)
{
    return int(m_dataArray.size());
}

ui::CollectionViewCell::Ptr LQLiveOnlineUserCollectionView::cellForItemAtIndexPath(
    ui::CollectionView &, const ui::IndexPath &path)
{
    auto cell = dequeueReusableCell(
        QString::fromLatin1(LQLiveOnlineUserCollectionViewCell::kReuseId), path);
    // The array can be replaced without a reload, so a path may lie past its end; that cell goes
    // back unfilled.
    if (path.row >= 0 && path.row < m_dataArray.size())
        static_cast<LQLiveOnlineUserCollectionViewCell &>(*cell).setUser(
            *m_dataArray.at(path.row), m_guardUid);
    return cell;
}

void LQLiveOnlineUserCollectionView::didSelectItemAtIndexPath(
    ui::CollectionView &, const ui::IndexPath &path)
{
    if (path.row < 0 || path.row >= m_dataArray.size() || !userClick)
        return;
    // This copy keeps the user alive if the callback replaces the array.
    const auto user = m_dataArray.at(path.row);
    userClick(user->uid, user->nickname);
}

void LQLiveOnlineUserCollectionView::scrollViewDidScroll(ui::ScrollView &)
{
    // Every scroll event inside the end zone asks again, as the room expects.
    const qreal remaining = contentSize().width() - contentOffset().x() - kEndZonePt;
    // With content 600 wide in a strip 300 wide, this holds once the offset passes 290. The
    // threshold looks at the manager's list, while the count sent is this row's own.
    if (remaining < width()
        && LQRoomUsersManager::getOnlineUsersArray().size() >= kMoreUsersThreshold
        && askForMoreUsers)
        askForMoreUsers(int(m_dataArray.size()));
}
