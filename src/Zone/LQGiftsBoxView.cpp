/*
 * Fills a popup panel with a grid of gifts and a text for the empty case. didShow picks that text
 * and calls getDataSource, whose reply replaces m_rows, reloads the grid and shows or hides the
 * text. The grid then asks this view for its cells and their sizes. Replies are tied to a guard
 * that the destructor ends.
 */
#include "LQGiftsBoxView.h"

#include "CollectionView.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQEmptyView.h"
#include "LQGiftsBoxCollectionViewCell.h"
#include "LQZoneHttpRequest.h"
#include "Label.h"
#include "Screen.h"

namespace
{
constexpr qreal kBoxGridInset = 10;
constexpr qreal kBoxItemExtra = 20;
} // namespace

LQGiftsBoxView::LQGiftsBoxView(const QRectF &frame)
    : LQZonePopupView(frame, QStringLiteral("礼物盒"))
{
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    // A hair under the even gap, so four always fit a row.
    layout->setMinimumInteritemSpacing(kGridSpacing - 0.5);
    layout->setMinimumLineSpacing(kGridSpacing);
    layout->setSectionInset({ kBoxGridInset, 0, kBoxGridInset, 0 });
    // Starts with an empty frame; layoutSubviews sets the real one from the popup's list area.
    m_collectionView = std::make_shared<ui::CollectionView>(QRectF(), layout);
    m_collectionView->setBackgroundColor(Qt::transparent);
    m_collectionView->registerClass<LQGiftsBoxCollectionViewCell>(
        LQGiftsBoxCollectionViewCell::kReuseId);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    panel()->addSubview(m_collectionView);
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_emptyView
        = std::make_shared<LQEmptyView>(QRectF(0, 0, screen.width() * 0.8, screen.height() * 0.6));
    m_emptyView->contentLabel->setTextColor(Qt::white);
    m_emptyView->setBackgroundColor(Qt::transparent);
    m_emptyView->setHidden(true);
    // The text lies over the grid with the same list area, so it must not take the grid's touches.
    m_emptyView->setUserInteractionEnabled(false);
    panel()->addSubview(m_emptyView);
}

LQGiftsBoxView::~LQGiftsBoxView()
{
    // Ended before anything else, so a late reply does not reach the grid or the rows. The grid
    // then loses its raw pointers to this view, in case something else still holds it.
    m_guard.end();
    m_collectionView->setDataSource(nullptr);
    m_collectionView->setDelegate(nullptr);
}

void LQGiftsBoxView::layoutSubviews()
{
    LQZonePopupView::layoutSubviews();
    const QRectF list = listFrame();
    // The side margin comes from the frame here: a list area 370 wide leaves a grid of 350.
    m_collectionView->setFrame(list.adjusted(kBoxGridInset, 0, -kBoxGridInset, 0));
    m_emptyView->setFrame(list);
}

QSizeF LQGiftsBoxView::itemSize(qreal gridWidth)
{
    // 30 is the three gaps of 10 between four items. A width of 350 gives (350 - 30) / 4 = 80, so
    // an item is 80 by 100; four items and three gaps of 9.5 take 348.5 and stay in one row.
    const qreal side = (gridWidth - 30) / 4;
    return QSizeF(side, side + kBoxItemExtra);
}

void LQGiftsBoxView::didShow()
{
    const auto verify = LQCacheDataShare::shareStore()->userDetailInfo();
    // An empty uid is ruled out, as it would otherwise match a stored user whose uid is empty too.
    // Without stored user details the text is the one for another user.
    const bool own = verify && !uid.isEmpty() && uid == verify->uid;
    m_emptyView->contentLabel->setText(own ? kOwnEmptyText : kOtherEmptyText);
    getDataSource();
}

void LQGiftsBoxView::getDataSource()
{
    const auto alive = m_guard.token();
    LQZoneHttpRequest::getZoneGiftBoxListWithUid(
        uid,
        [this, alive](const QList<std::shared_ptr<LQZoneGiftModel>> &rows, int) {
            if (!alive)
                return;
            // The rows are replaced before the reload, because reloading makes the grid read them.
            m_rows = rows;
            m_collectionView->reloadData();
            m_emptyView->setHidden(!m_rows.isEmpty());
        },
        [alive](const QString &msg, int) {
            // A failed request leaves the rows and the empty text as they were.
            if (alive)
                LQDialogView::showDialog(msg);
        });
}

ui::CollectionViewCell::Ptr LQGiftsBoxView::cellForItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQGiftsBoxCollectionViewCell>(
        collection.dequeueReusableCell(LQGiftsBoxCollectionViewCell::kReuseId, path));
    // A row past the end gives a null model, which setData ignores.
    cell->setData(m_rows.value(path.row));
    return cell;
}

QSizeF LQGiftsBoxView::sizeForItemAtIndexPath(
    ui::CollectionView &collection, ui::CollectionViewFlowLayout &, const ui::IndexPath &)
{
    return itemSize(collection.width());
}
