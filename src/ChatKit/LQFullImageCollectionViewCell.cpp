/*
 * Puts an image view inside a screen-sized scroll view and fits the image frame and the scroll
 * range to each picture. The asset URL identifies the page: changing it blanks the picture and
 * scrolls back to the top, which is also how reuse resets the cell.
 */
#include "LQFullImageCollectionViewCell.h"

#include "Screen.h"

LQFullImageCollectionViewCell::LQFullImageCollectionViewCell(const QRectF &frame)
    : ui::CollectionViewCell(frame)
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_scrollView = std::make_shared<ui::ScrollView>(QRectF(QPointF(0, 0), screen));
    m_scrollView->setBackgroundColor(Qt::black);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    contentView().addSubview(m_scrollView);
    m_fullImageView = std::make_shared<ui::ImageView>(QRectF(QPointF(0, 0), screen));
    m_fullImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_fullImageView->setUserInteractionEnabled(true);
    m_scrollView->addSubview(m_fullImageView);
}

void LQFullImageCollectionViewCell::setupFullImage(const ui::Image &image)
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    const qreal width = screen.width();
    qreal height = screen.height();
    const QSizeF size = image.size();
    // Height at the screen's width: on a 400 x 800 screen a 1000 x 4000 picture gets 4000 / 2.5 =
    // 1600 and scrolls, while 1000 x 1000 would get 400 and is raised to 800. A picture without a
    // size can't be divided by and keeps the screen's height.
    if (size.width() > 0 && size.height() > 0)
        height = std::max(screen.height(), size.height() / (size.width() / width));
    m_fullImageView->setFrame(QRectF(0, 0, width, height));
    m_fullImageView->setImage(image);
    m_scrollView->setContentSize(QSizeF(width, height));
}

void LQFullImageCollectionViewCell::setAssetURL(const QString &assetURL)
{
    // Setting the same asset again keeps its picture and scroll position.
    if (assetURL == m_assetURL)
        return;
    m_assetURL = assetURL;
    m_fullImageView->setImage(ui::Image());
    m_scrollView->setContentOffset(QPointF(0, 0));
}

void LQFullImageCollectionViewCell::prepareForReuse()
{
    ui::CollectionViewCell::prepareForReuse();
    setAssetURL(QString());
}
