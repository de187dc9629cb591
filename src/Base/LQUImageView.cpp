#include "LQUImageView.h"

#include "ImageView.h"
#include "LQImageViewWebImage.h"

#include <cmath>

LQUImageView::LQUImageView(const QRectF &frame)
    : ui::View(frame)
    , m_myFrame(frame)
{
    setClipsToBounds(true);
}

void LQUImageView::setImage(const ui::Image &image)
{
    m_image = image;
    sizeImageSize(image);
    addImageLayer();
}

void LQUImageView::sizeImageSize(const ui::Image &image)
{
    const QSizeF size = image.size();
    if (size.isEmpty() || m_myFrame.isEmpty())
        return;
    const qreal wScale = size.width() / m_myFrame.width();
    const qreal hScale = size.height() / m_myFrame.height();
    const qreal d = std::abs(m_myFrame.width() - m_myFrame.height());
    if (hScale < wScale) {
        m_imageSize = size / hScale;
        m_offSetY = m_myFrame.height();
        m_offSetX = m_myFrame.width() - d / 2;
    } else {
        m_imageSize = size / wScale;
        m_offSetX = m_myFrame.width();
        m_offSetY = m_myFrame.height() - d / 2;
    }
}

void LQUImageView::addImageLayer()
{
    auto layer = std::make_shared<ui::ImageView>(m_image);
    layer->setBackgroundColor(Qt::red);
    layer->setContentMode(ui::ContentMode::ScaleToFill);
    layer->setFrame(QRectF(QPointF(0, 0), m_imageSize));
    layer->setCenter(QPointF(m_offSetX / 2, m_offSetY / 2));
    addSubview(layer);
}

void LQUImageView::setWebImageWithSubURLString(const QString &key, const ui::Image &placeholder)
{
    if (!placeholder.isNull())
        setImage(placeholder);
    // A hidden loader view; only its latest picture reaches this view.
    if (!m_loader)
        m_loader = std::make_shared<ui::ImageView>();
    std::weak_ptr<ui::View> weak = weak_from_this();
    LQImageViewWebImage::setWebImageWithSubURLString(*m_loader, key, placeholder,
        [weak, this](const ui::Image &image, const QString &, ui::ImageCacheType, const QUrl &) {
            if (!image.isNull() && !weak.expired())
                setImage(image);
        });
}
