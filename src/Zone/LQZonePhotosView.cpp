/*
 * Shows a user's photos as a sideways row of square tiles under a title. updateViewWithModel turns
 * the record into a list of keys and reloads the collection view, which asks back for the tile
 * count and for each tile. Taps come from the collection view and long presses from the tile
 * itself; both leave through clickBlock with the tile's row.
 */
#include "LQZonePhotosView.h"

#include "CollectionView.h"
#include "CollectionViewFlowLayout.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQZoneStyle.h"
#include "Label.h"
#include "LongPressGestureRecognizer.h"

namespace
{
constexpr qreal kPhotosTitleHeight = 36;
constexpr qreal kPhotosSpacing = 8;
constexpr qreal kPhotosInset = 12;
constexpr qreal kPhotosCorner = 3;

// A tile: one aspect-filled picture with rounded corners, and a long press
// that reports the tile's tag once it begins.
class LQZonePhotoTile : public ui::CollectionViewCell
{
public:
    LQZonePhotoTile()
    {
        m_imageView = std::make_shared<ui::ImageView>();
        m_imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
        m_imageView->setClipsToBounds(true);
        m_imageView->setCornerRadius(kPhotosCorner);
        contentView().addSubview(m_imageView);
        addGestureRecognizer(
            std::make_shared<ui::LongPressGestureRecognizer>([this](ui::GestureRecognizer &g) {
                // A long press passes through several states while the finger is down; reporting
                // Began alone gives one call per press.
                if (g.state() == ui::GestureRecognizer::State::Began && pressed)
                    pressed(tag());
            }));
    }
    void layoutSubviews() override
    {
        ui::CollectionViewCell::layoutSubviews();
        m_imageView->setFrame(contentView().bounds());
    }
    ui::ImageView &imageView() const { return *m_imageView; }
    std::function<void(int tag)> pressed;

private:
    std::shared_ptr<ui::ImageView> m_imageView;
};
} // namespace

LQZonePhotosView::LQZonePhotosView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::white);
    setClipsToBounds(true);
    m_titleLabel = std::make_shared<ui::Label>();
    m_titleLabel->setText(QStringLiteral("照片墙"));
    m_titleLabel->setFont(ui::Font::system(14));
    m_titleLabel->setTextColor(LQZoneStyle::kDarkText);
    addSubview(m_titleLabel);
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setItemSize(QSizeF(kTileSide, kTileSide));
    layout->setMinimumLineSpacing(kPhotosSpacing);
    layout->setMinimumInteritemSpacing(kPhotosSpacing);
    layout->setSectionInset({ 0, kPhotosInset, 0, kPhotosInset });
    m_collectionView = std::make_shared<ui::CollectionView>(QRectF(), layout);
    m_collectionView->setBackgroundColor(Qt::white);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setAlwaysBounceHorizontal(true);
    m_collectionView->registerClass<LQZonePhotoTile>(kReuseId);
    // The collection view gets plain pointers to this view, which the destructor takes back in
    // case it is held longer elsewhere.
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    addSubview(m_collectionView);
}

LQZonePhotosView::~LQZonePhotosView()
{
    m_collectionView->setDataSource(nullptr);
    m_collectionView->setDelegate(nullptr);
}

void LQZonePhotosView::layoutSubviews()
{
    m_titleLabel->setFrame(QRectF(kPhotosInset, 0, width() - 2 * kPhotosInset, kPhotosTitleHeight));
    // The tiles end at 36 + 70 = 106; in the page's 135-point piece the remaining 29 points stay
    // white.
    m_collectionView->setFrame(QRectF(0, kPhotosTitleHeight, width(), kTileSide));
}

void LQZonePhotosView::updateViewWithModel(
    const std::shared_ptr<LQZoneInfosModel> &model, bool isMyzone)
{
    QStringList keys;
    if (model) {
        for (const QVariant &key : model->imgs)
            keys << key.toString();
    }
    // Must stay ahead of the early return below: the page sets the full height again on each
    // layout, even when the keys are unchanged.
    if (!isMyzone && keys.isEmpty())
        setHeight(0);
    // m_filled lets the first fill through, when an empty key list would otherwise equal the
    // initial one.
    if (m_filled && keys == m_dataSourceArray && isMyzone == m_isMyzone)
        return;
    m_filled = true;
    m_isMyzone = isMyzone;
    m_dataSourceArray = keys;
    ++m_reloads;
    m_collectionView->reloadData();
}

ui::CollectionViewCell::Ptr LQZonePhotosView::cellForItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    // The cast holds because LQZonePhotoTile is the class registered under kReuseId.
    auto tile
        = std::static_pointer_cast<LQZonePhotoTile>(collection.dequeueReusableCell(kReuseId, path));
    // Tiles are reused for other rows, so the tag that a long press reports is set anew each time.
    tile->setTag(path.row);
    tile->pressed = [this](int row) {
        if (clickBlock)
            clickBlock(LongPress, row);
    };
    if (m_isMyzone && path.row == 0) {
        tile->imageView().setImage(ui::Image::named(QStringLiteral("zone_home_add_photos")));
        return tile;
    }
    // On the own page the add tile shifts the photos by one: row 3 shows key 2. value() gives an
    // empty string for an index out of range.
    const QString key = m_dataSourceArray.value(path.row - (m_isMyzone ? 1 : 0));
    // The wall loads the "_mini" picture of a key, while the key list itself keeps the plain keys.
    LQImageViewWebImage::setWebImageWithSubURLString(tile->imageView(),
        key + QStringLiteral("_mini"),
        ui::Image::named(QString::fromLatin1(LQZoneStyle::kPhotoPlaceholder)));
    return tile;
}

void LQZonePhotosView::didSelectItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    // Leaves no tile selected after its tap.
    collection.deselectItemAtIndexPath(path, false);
    if (clickBlock)
        clickBlock(Tap, path.row);
}
