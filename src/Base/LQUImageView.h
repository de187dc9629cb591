#pragma once

#include "Image.h"
#include "View.h"

namespace ui
{
class ImageView;
}

// A view that shows its picture filling its first frame (aspect fill, centred)
// as a layer on top of the earlier ones, and loads it by key.
class LQUImageView : public ui::View
{
public:
    explicit LQUImageView(const QRectF &frame = {});

    const ui::Image &image() const { return m_image; }
    void setImage(const ui::Image &image);
    void setWebImageWithSubURLString(const QString &key, const ui::Image &placeholder);

    // The two steps of setImage().
    void sizeImageSize(const ui::Image &image);
    void addImageLayer();

    QRectF myFrame() const { return m_myFrame; }
    void setMyFrame(const QRectF &frame) { m_myFrame = frame; }
    QSizeF imageSize() const { return m_imageSize; }
    qreal offSetX() const { return m_offSetX; }
    qreal offSetY() const { return m_offSetY; }

private:
    ui::Image m_image;
    QRectF m_myFrame;
    QSizeF m_imageSize;
    qreal m_offSetX = 0;
    qreal m_offSetY = 0;
    std::shared_ptr<ui::ImageView> m_loader;
};
