/*
 * Shows one emotion, either a picture fetched by key through a replaceable loader or a named GIF
 * read from the resource directory and animated. Both feed the same image view, so a picture load
 * first stops and clears whatever was there. The key last set ties an asynchronous load to the
 * cell: a completion for another key is dropped. Reuse takes the same path with an empty key.
 */
#include "LQEmotionCollectionViewCell.h"

#include "ImageDecoder.h"
#include "LQImageViewWebImage.h"
#include "Log.h"

#include <QFile>

namespace
{
constexpr qreal kPictureInset = 6;
} // namespace

LQEmotionCollectionViewCell::LQEmotionCollectionViewCell(const QRectF &frame)
    : ui::CollectionViewCell(frame)
{
    m_emotionImageView = std::make_shared<ui::ImageView>();
    m_emotionImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView().addSubview(m_emotionImageView);
}

LQEmotionCollectionViewCell::Loader &LQEmotionCollectionViewCell::imageLoader()
{
    static Loader loader = [](ui::ImageView &view, const QString &key,
                               ui::WebImageCompletion done) {
        LQImageViewWebImage::setWebImageWithSubURLString(view, key, ui::Image(), std::move(done));
    };
    return loader;
}

void LQEmotionCollectionViewCell::setupWithImageKey(const QString &key)
{
    // Recorded before the loader runs, since the completion compares its captured key with this
    // one, even if it is called at once.
    m_key = key;
    m_emotionImageView->stopAnimating();
    m_emotionImageView->setAnimationImages({});
    m_emotionImageView->setImage(ui::Image());
    if (key.isEmpty())
        return;
    const auto alive = m_guard.token();
    imageLoader()(*m_emotionImageView, key,
        [this, alive, key](
            const ui::Image &image, const QString &, ui::ImageCacheType, const QUrl &) {
            if (!alive || key != m_key)
                return; // the cell has gone or shows another emotion now
            if (image.isNull()) {
                LQLog(QStringLiteral("获取表情数据失败"));
                m_emotionImageView->setImage(ui::Image());
                return;
            }
            m_emotionImageView->setImage(image);
        });
}

void LQEmotionCollectionViewCell::setGIFWithName(const QString &name)
{
    // A file that can't be opened leaves the view as it was, because nothing is changed before the
    // frames are decoded.
    QFile file(ui::Image::resourceDirectory() + "/" + name + ".gif");
    if (!file.open(QIODevice::ReadOnly))
        return;
    const ui::ImageDecoder::Frames frames = ui::ImageDecoder::decodeFrames(file.readAll());
    m_emotionImageView->setAnimationImages(frames.images);
    m_emotionImageView->setAnimationDurationMs(frames.durationMs);
    m_emotionImageView->startAnimating();
}

void LQEmotionCollectionViewCell::prepareForReuse()
{
    ui::CollectionViewCell::prepareForReuse();
    // The empty key clears the picture and starts no load; a completion still pending for the old
    // key no longer matches m_key.
    setupWithImageKey(QString());
}

void LQEmotionCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    m_emotionImageView->setFrame(contentView().bounds().adjusted(
        kPictureInset, kPictureInset, -kPictureInset, -kPictureInset));
}
