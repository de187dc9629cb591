#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "LQZoneInfosModel.h"
#include "View.h"

#include <functional>

namespace ui
{
class CollectionView;
class Label;
} // namespace ui

// The photo wall: 70-point thumbnails in one row, led on the own page by the
// add tile. clickBlock gets the click type (0 a tap, 1 a long press begun)
// and the tile's row, which counts the add tile.
class LQZonePhotosView : public ui::View,
                         private ui::CollectionViewDataSource,
                         private ui::CollectionViewDelegate
{
public:
    enum ClickType { Tap = 0, LongPress = 1 };
    static constexpr qreal kTileSide = 70;
    static inline const QString kReuseId = QStringLiteral("UICollectionViewCell");

    explicit LQZonePhotosView(const QRectF &frame = {});
    ~LQZonePhotosView() override;

    // Another user's space without photos takes no room (height 0). Tiles
    // load again only when the keys or the page kind changed.
    void updateViewWithModel(const std::shared_ptr<LQZoneInfosModel> &model, bool isMyzone);

    std::function<void(int clickType, int row)> clickBlock;

    const QStringList &dataSourceArray() const { return m_dataSourceArray; }
    bool isMyzone() const { return m_isMyzone; }
    ui::CollectionView *collectionView() const { return m_collectionView.get(); }
    int tileCount() const { return int(m_dataSourceArray.size()) + (m_isMyzone ? 1 : 0); }
    // Whether the tiles were loaded again by the last fill.
    int reloadCount() const { return m_reloads; }

    void layoutSubviews() override;

private:
    int numberOfItemsInSection(ui::CollectionView &, int) override { return tileCount(); }
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &path) override;
    void didSelectItemAtIndexPath(ui::CollectionView &, const ui::IndexPath &path) override;

    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::CollectionView> m_collectionView;
    QStringList m_dataSourceArray;
    bool m_isMyzone = false;
    bool m_filled = false;
    int m_reloads = 0;
};
