#pragma once

#include "CollectionViewCell.h"
#include "ScrollViewDelegate.h"

namespace ui
{
class ImageView;
class ScrollView;
} // namespace ui

// One page of the photo browser: the photo in a zooming view (1 to 3). A
// single tap on a zoomed photo zooms it back out; a double tap zooms in
// around the tap point, or back out from the maximum.
class LQImageBrowserCollectionViewCell : public ui::CollectionViewCell,
                                         private ui::ScrollViewDelegate
{
public:
    static inline const QString kReuseId = QStringLiteral("LQImageBrowserCollectionViewCell");
    static constexpr qreal kMaximumZoom = 3;
    static constexpr qreal kZoomRectSide = 0.7;

    LQImageBrowserCollectionViewCell();
    ~LQImageBrowserCollectionViewCell() override;

    void showPhoto(const QString &key);
    void fingerTapOnce();
    void fingerTapTwice(const QPointF &pointInScrollView);
    // A portrait photo gets the page's width and its own height, at the top
    // when taller than the page, else centred.
    void adjustFrame();
    bool isZoomed() const;
    void resetZoom();

    ui::ScrollView *scrollView() const { return m_scrollView.get(); }
    ui::ImageView *imageView() const { return m_imageView.get(); }

    void layoutSubviews() override;

private:
    ui::View *viewForZoomingInScrollView(ui::ScrollView &) override;

    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::ImageView> m_imageView;
};
