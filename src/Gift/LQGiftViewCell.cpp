/*
 * Fills one gift slot and plays its picture's frames while the slot is chosen. A picture arrives
 * in steps: setupWithGiftModel shows a placeholder and starts the load, the load's completion
 * passes the still image to showPicture, and that queues the decoding whose result goes to
 * showFrames. The steps share m_currentModel, whose picture address decides whether a late picture
 * still belongs here. The cell must be owned by a shared_ptr before it is set up, since loading
 * calls shared_from_this.
 */
#include "LQGiftViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageCache.h"
#include "ImageView.h"
#include "LQImageAddress.h"
#include "Label.h"
#include "WebImageLoading.h"
#include "WebImageManager.h"
#include "WorkQueue.h"

namespace
{

// The rows stack from the top: the picture takes 8 to 58, the name 59 to 75 and the price 77 to
// 100, so changing one height means moving the rows under it.
constexpr qreal kPictureSize = 50;
constexpr qreal kPictureTop = 8;
constexpr qreal kNameTop = 59;
constexpr qreal kNameHeight = 16;
constexpr qreal kNameFontSize = 12;
constexpr qreal kNameInset = 2;
constexpr qreal kCostTop = 77;
constexpr qreal kCostHeight = 23;
constexpr qreal kCostFontSize = 11;
const QColor kCostColor(255, 255, 255, 180);
const QSizeF kMarkSize(26, 15);
constexpr qreal kMarkInset = 3;

ui::Image placeholder()
{
    return ui::Image::named(QStringLiteral("icon_gift_placehold"));
}

} // namespace

LQGiftViewCell::LQGiftViewCell(const QRectF &frame)
    : CollectionViewCell(frame)
{
    ui::View &content = contentView();
    m_selectedBGView = std::make_shared<ui::ImageView>(content.bounds());
    m_selectedBGView->setImage(ui::Image::named(QStringLiteral("gift_cell_selected_bg")));
    m_selectedBGView->setHidden(true);
    content.addSubview(m_selectedBGView);

    m_giftImageView = std::make_shared<ui::ImageView>();
    m_giftImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    content.addSubview(m_giftImageView);

    m_costBtn = ui::Button::create(ui::Button::Type::Custom);
    m_costBtn->titleLabel()->setFont(ui::Font::system(kCostFontSize));
    m_costBtn->setTitleColor(kCostColor);
    // Interaction is off so that a tap on the price chooses the cell instead of pressing the
    // button.
    m_costBtn->setUserInteractionEnabled(false);
    content.addSubview(m_costBtn);

    m_nameLabel = std::make_shared<ui::Label>();
    m_nameLabel->setFont(ui::Font::system(kNameFontSize));
    m_nameLabel->setTextColor(Qt::white);
    m_nameLabel->setTextAlignment(Qt::AlignCenter);
    content.addSubview(m_nameLabel);

    m_remarkView = std::make_shared<ui::ImageView>();
    m_remarkView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_remarkView->setHidden(true);
    content.addSubview(m_remarkView);
}

QUrl LQGiftViewCell::pictureUrl(const LQGiftDataModel &model)
{
    return LQImageAddress::urlWithSubURLString(model.resource);
}

QString LQGiftViewCell::currencyIcon(const QString &currency)
{
    switch (LQGiftDataModel::integerValue(currency)) {
    case 2:
        return QStringLiteral("common_assets_gold_23x23");
    case 3:
        return QStringLiteral("common_assets_diamond_23x23");
    default:
        return {};
    }
}

// Returns the slot to blank, on reuse and at the start of each setup. Dropping the model also
// makes a pending decode fail its check, and setCellChoosen ignores the cell until a new model is
// set.
void LQGiftViewCell::clearCell()
{
    m_currentModel = nullptr;
    m_isChosen = false;
    m_remarkView->setImage({});
    m_giftImageView->stopAnimating();
    m_giftImageView->setAnimationImages({});
    m_giftImageView->setImage({});
    m_selectedBGView->setHidden(true);
    m_remarkView->setHidden(true);
    m_costBtn->setImage({});
    m_costBtn->setTitle(QString());
    m_nameLabel->setText(QString());
}

void LQGiftViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    m_selectedBGView->setFrame(box);
    // In a box 75 wide the picture starts at (75 - 50) / 2 = 12.5, the name is 71 wide and the
    // mark starts at 75 - 26 - 3 = 46.
    m_giftImageView->setFrame(
        QRectF((box.width() - kPictureSize) / 2, kPictureTop, kPictureSize, kPictureSize));
    m_nameLabel->setFrame(QRectF(kNameInset, kNameTop, box.width() - 2 * kNameInset, kNameHeight));
    m_costBtn->setFrame(QRectF(0, kCostTop, box.width(), kCostHeight));
    m_remarkView->setFrame(QRectF(box.width() - kMarkSize.width() - kMarkInset, kMarkInset,
        kMarkSize.width(), kMarkSize.height()));
}

void LQGiftViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    clearCell();
}

void LQGiftViewCell::setupWithGiftModel(const std::shared_ptr<LQGiftDataModel> &model)
{
    // Clearing comes before the check, so an absent entry can't leave the previous gift's content
    // behind.
    clearCell();
    if (LQBaseModel::isNullWithModel(model))
        return;
    m_currentModel = model;
    const QString icon = currencyIcon(model->currency);
    m_costBtn->setImage(icon.isEmpty() ? ui::Image() : ui::Image::named(icon));
    m_costBtn->setTitle(model->price);
    m_nameLabel->setText(model->name);

    // The address serves as the picture's identity: if the cell passes from one gift to another
    // during the load, the first picture's address no longer matches and showPicture is not called
    // for it.
    const QUrl url = pictureUrl(*model);
    m_giftImageView->setImage(placeholder());
    // The completion can outlive the cell, so it holds a weak pointer and gives up when the cell
    // is gone.
    std::weak_ptr<LQGiftViewCell> weak
        = std::static_pointer_cast<LQGiftViewCell>(shared_from_this());
    ui::WebImageLoading::setImage(*m_giftImageView,
        { .url = url,
            .placeholder = placeholder(),
            .completion = [weak, url](const ui::Image &image, const QString &error,
                              ui::ImageCacheType, const QUrl &) {
                auto cell = weak.lock();
                if (!cell)
                    return;
                cell->m_giftImageView->setImage({});
                if (!error.isEmpty()) {
                    cell->m_giftImageView->setImage(placeholder());
                    return;
                }
                // A reused cell may show another gift by now.
                if (cell->m_currentModel && pictureUrl(*cell->m_currentModel) == url)
                    cell->showPicture(image, url);
            } });

    if (!model->subimg.isEmpty()) {
        m_remarkView->setHidden(false);
        ui::WebImageLoading::setImage(
            *m_remarkView, { .url = LQImageAddress::urlWithSubURLString(model->subimg) });
    }
}

void LQGiftViewCell::showPicture(const ui::Image &image, const QUrl &url)
{
    m_giftImageView->setAnimationImages({});
    m_giftImageView->setImage(image);
    // An animated picture keeps every frame in the stored bytes, which may
    // ask for far more than they weigh: read and decoded off the main thread.
    std::weak_ptr<LQGiftViewCell> weak
        = std::static_pointer_cast<LQGiftViewCell>(shared_from_this());
    // The cache pointer and key are taken before the work is queued, so the worker needs nothing
    // from the cell. The second function checks the model again because the cell may have been
    // reused during decoding.
    ui::WorkQueue::decodeQueue().run<ui::ImageDecoder::Frames>(
        [cache = ui::WebImageManager::shared().imageCachePtr(),
            key = ui::WebImageManager::cacheKey(url)] {
            return ui::ImageDecoder::decodeFrames(cache->dataFromDisk(key), kPictureBudget);
        },
        [weak, url](const ui::ImageDecoder::Frames &frames) {
            const auto cell = weak.lock();
            if (cell && cell->m_currentModel && pictureUrl(*cell->m_currentModel) == url)
                cell->showFrames(frames.images);
        });
}

void LQGiftViewCell::showFrames(const QList<ui::Image> &frames)
{
    if (frames.size() <= 1)
        return;
    m_giftImageView->setAnimationImages(frames);
    // Dividing by a floating-point rate keeps the fraction until the final cast: 30 frames give
    // 2500 ms and 10 frames give 833 ms.
    m_giftImageView->setAnimationDurationMs(qint64(frames.size() / kFramesPerSecond * 1000));
    m_giftImageView->setImage(frames.first());
    m_giftImageView->stopAnimating();
    // The cell may have been chosen before the frames arrived, when there was nothing to play;
    // m_isChosen carries that choice to here.
    if (m_isChosen)
        m_giftImageView->startAnimating();
}

void LQGiftViewCell::setCellChoosen(bool chosen)
{
    if (!m_currentModel)
        return;
    m_isChosen = chosen;
    m_selectedBGView->setHidden(!chosen);
    if (chosen)
        m_giftImageView->startAnimating();
    else
        m_giftImageView->stopAnimating();
}
