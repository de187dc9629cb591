/*
 * Declares a popup that serves as its own grid's data source, delegate and size provider. The
 * owner sets uid and shows the popup; didShow then starts the request, and m_rows holds the last
 * successful reply that the grid draws from.
 */
#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "CollectionViewFlowLayout.h"
#include "Guard.h"
#include "LQZoneGiftModel.h"
#include "LQZonePopupView.h"

#include <QList>

namespace ui
{
class CollectionView;
}
class LQEmptyView;

// Every gift a user received, four to a row, over the personal space. The
// empty text shows only after a reply without gifts.
class LQGiftsBoxView : public LQZonePopupView,
                       private ui::CollectionViewDataSource,
                       private ui::CollectionViewDelegate,
                       public ui::CollectionViewDelegateFlowLayout
{
public:
    // itemSize counts three of these gaps as a fixed 30, so the two must be changed together.
    static constexpr qreal kGridSpacing = 10;
    static inline const QString kOwnEmptyText = QStringLiteral("你还没收到礼物");
    static inline const QString kOtherEmptyText = QStringLiteral("TA还没收到礼物");

    explicit LQGiftsBoxView(const QRectF &frame);
    ~LQGiftsBoxView() override;

    // Must be set before the popup is shown, since didShow compares it with the stored user and
    // requests the gifts for it.
    QString uid;

    // Can be called again: a reply replaces the whole list and is not appended to it.
    void getDataSource();
    // Four to a row: (width - 30) / 4 wide and 20 points higher than wide.
    static QSizeF itemSize(qreal gridWidth);

    // A reference to the live list, whose contents change with the next successful reply.
    const QList<std::shared_ptr<LQZoneGiftModel>> &dataModelArray() const { return m_rows; }
    ui::CollectionView *collectionView() const { return m_collectionView.get(); }
    LQEmptyView *emptyView() const { return m_emptyView.get(); }

    void layoutSubviews() override;

protected:
    void didShow() override;

private:
    int numberOfItemsInSection(ui::CollectionView &, int) override { return int(m_rows.size()); }
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &path) override;
    QSizeF sizeForItemAtIndexPath(ui::CollectionView &collection, ui::CollectionViewFlowLayout &,
        const ui::IndexPath &) override;

    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<LQEmptyView> m_emptyView;
    QList<std::shared_ptr<LQZoneGiftModel>> m_rows;
    // Its tokens go into the request callbacks, which do nothing once the destructor has ended it.
    platform::Guard m_guard;
};
