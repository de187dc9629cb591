/*
 * Shows one sent gift as a bubble with its sender, picture and count, and removes it when its life
 * runs out. showView picks a slide or immediate display from the count; both lead to
 * updateGiftsNumber, which pops the number and reports Appeared, while removal reports Removed.
 * dataModel must be set before showing, and isAppearing stays true until the number has settled or
 * the bubble is removed. Completions hold the bubble weakly, so they do nothing once it is gone.
 */
#include "LQGiftsBubbleView.h"

#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQGiftNumberView.h"
#include "LQImageViewWebImage.h"
#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"
#include "Label.h"
#include "Log.h"
#include "MappedPixels.h"
#include "Screen.h"
#include "ViewAnimation.h"

#include <QPainter>

namespace
{
// The head (4.5 + 48 + 4.5) and the gift picture (3.5 + 50 + 3.5) are centred in the 57-high
// content. The number starts at 220, past the content's 209.5 width, and its middle is also at
// 28.5.
constexpr QRectF kBubbleContent { 0, 0, 209.5, 57 };
constexpr QRectF kBubbleNumber { 220, 14.25, 50, 28.5 };
constexpr QRectF kBubbleHead { 4.5, 4.5, 48, 48 };
constexpr QRectF kBubbleName { 58, 7, 100, 22 };
constexpr QRectF kBubbleGiftName { 58, 31, 100, 18 };
constexpr QRectF kBubbleGiftImage { 156, 3.5, 50, 50 };
constexpr qreal kBubbleHeadBorder = 2;
constexpr qreal kBubbleNameFont = 15;
constexpr qreal kBubbleGiftNameFont = 13;
const QColor kBubbleBackground(0, 0, 0, 115);
} // namespace

LQGiftsBubbleView::LQGiftsBubbleView(const QRectF &frame)
    : ui::View(frame)
{
    m_giftsBubbleView = std::make_shared<ui::View>(bounds());
    addSubview(m_giftsBubbleView);
    m_contentSuperView = std::make_shared<ui::View>(bounds());
    m_giftsBubbleView->addSubview(m_contentSuperView);
    m_contentView = std::make_shared<ui::View>(kBubbleContent);
    m_contentSuperView->addSubview(m_contentView);
    m_sendImageView = std::make_shared<ui::ImageView>(kBubbleContent);
    m_sendImageView->setBackgroundColor(kBubbleBackground);
    m_sendImageView->setCornerRadius(kBubbleContent.height() / 2);
    m_sendImageView->setAlpha(0);
    m_headerView = std::make_shared<LQUserHeaderView>(kBubbleHead);
    m_headerView->setBorder(kBubbleHeadBorder);
    m_nameLevelView = std::make_shared<LQNameLevelView>(kBubbleName);
    m_nameLevelView->setFontsize(kBubbleNameFont);
    m_nameLevelView->setAlignment(LQNameLevelView::Center);
    m_giftsNameLabel = std::make_shared<ui::Label>(kBubbleGiftName);
    m_giftsNameLabel->setFont(ui::Font::system(kBubbleGiftNameFont));
    m_giftsNameLabel->setTextAlignment(Qt::AlignCenter);
    m_giftsNameLabel->setTextColor(LQColor::colorWithHex(QStringLiteral("FF7E00")));
    m_giftsImageView = std::make_shared<ui::ImageView>(kBubbleGiftImage);
    m_giftsImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> {
             m_sendImageView, m_headerView, m_nameLevelView, m_giftsNameLabel, m_giftsImageView })
        m_contentView->addSubview(view);
    // The number belongs to the bubble and not to m_contentView, so it pops in its final place
    // instead of sliding with the content.
    m_numberImageView = std::make_shared<LQGiftNumberView>(kBubbleNumber);
    m_numberImageView->setHidden(true);
    addSubview(m_numberImageView);
    // The life runs from construction, not from showView. weakSelf can't be used here, as no
    // shared_ptr owns the bubble until its constructor has returned.
    m_removeTimer = platform::RunLoop::main().after(kLifeMs, [this] { removeView(); });
}

std::weak_ptr<LQGiftsBubbleView> LQGiftsBubbleView::weakSelf()
{
    return std::static_pointer_cast<LQGiftsBubbleView>(shared_from_this());
}

void LQGiftsBubbleView::showView()
{
    // A count of 1 slides in, while a count of 5, say, appears in place. Without a model this
    // passes false, and the call logs and returns.
    showViewWithAnimated(dataModel && dataModel->numValue() == 1);
}

void LQGiftsBubbleView::showViewWithAnimated(bool animated)
{
    if (!dataModel) {
        LQLog(QStringLiteral("--->显示礼物气泡失败, dataModel为空"));
        return;
    }
    isAppearing = true;
    m_giftsNameLabel->setText(dataModel->giftName);
    m_nameLevelView->setDataWithName(dataModel->fromNickname, dataModel->fromLevel, Qt::white);
    LQImageViewWebImage::setWebImageWithSubURLString(*m_giftsImageView, dataModel->giftResource,
        ui::Image::named(QStringLiteral("icon_gift_placehold")));
    m_headerView->setHeaderImageWithHeaderUrl(
        dataModel->fromFace, ui::Image::named(QStringLiteral("icon_head_default")));
    // Read before the slide, since a removal in the meantime sets dataModel to null.
    const qint64 count = dataModel->numValue();
    if (!animated) {
        m_contentView->setX(0);
        m_sendImageView->setAlpha(1);
        updateGiftsNumber(count);
        return;
    }
    m_contentView->setX(-m_contentView->frame().width());
    const auto self = weakSelf();
    ui::ViewAnimation::animate(
        kSlideSec, 0, ui::ViewAnimation::AllowUserInteraction,
        [this] {
            m_contentView->setX(0);
            m_sendImageView->setAlpha(1);
        },
        [self, count](bool) {
            if (const auto bubble = self.lock())
                bubble->updateGiftsNumber(count);
        });
}

void LQGiftsBubbleView::updateGiftsNumber(qint64 count)
{
    m_numberImageView->setHidden(false);
    m_numberImageView->setupWithNumber(QString::number(count));
    m_numberImageView->setTransform(QTransform::fromScale(biggestScale, biggestScale));
    const auto self = weakSelf();
    ui::ViewAnimation::animate(
        kPopSec, [this] { m_numberImageView->setTransform(QTransform()); },
        [self](bool) {
            const auto bubble = self.lock();
            if (!bubble)
                return;
            // Cleared before the listener is told, so that it finds the bubble already settled.
            bubble->isAppearing = false;
            if (bubble->ViewAppearBlock)
                bubble->ViewAppearBlock(Appeared);
        });
}

void LQGiftsBubbleView::removeView()
{
    removeViewWithAnimated(true);
}

void LQGiftsBubbleView::removeViewWithAnimated(bool animated)
{
    const auto self = weakSelf();
    const auto finish = [self](bool) {
        const auto bubble = self.lock();
        if (!bubble)
            return;
        bubble->isAppearing = false;
        // The listener is called while dataModel is still set, so it can read which gift has left.
        // Clearing the model afterwards makes a second removal, such as the timer's after an
        // explicit call, report nothing.
        if (bubble->dataModel && bubble->ViewAppearBlock)
            bubble->ViewAppearBlock(Removed);
        bubble->dataModel = nullptr;
        bubble->removeFromSuperview();
    };
    if (!animated) {
        finish(true);
        return;
    }
    ui::ViewAnimation::animate(
        kSlideSec,
        [this] {
            setX(ui::Screen::main().bounds().width());
            setAlpha(0);
        },
        finish);
}

// Builds the picture by appending one digit at a time to the x: 12 grows from x to x1 to x12. Zero
// gives x0, and a negative count gives an empty image.
ui::Image LQGiftsBubbleView::getGiftNumberImageWithNumber(qint64 count)
{
    if (count < 0) {
        LQLog(QStringLiteral("--->获取礼物数量图片失败, 数量小于0"));
        return {};
    }
    ui::Image result = ui::Image::named(QStringLiteral("send_gifts_x"));
    for (const QChar digit : QString::number(count)) {
        const ui::Image next = ui::Image::named(QStringLiteral("send_gifts_number%1").arg(digit));
        const qreal scale = result.scale();
        // Sizes are in points and the canvas is in pixels: parts 20 and 18 wide at scale 2 need 76
        // pixels. The height is the new digit's, so the pictures are expected to be equally high.
        const QSizeF size(result.size().width() + next.size().width(), next.size().height());
        QImage joined = ui::blankImage((size * scale).toSize());
        QPainter painter(&joined);
        painter.scale(scale, scale);
        painter.drawImage(QRectF(QPointF(0, 0), result.size()), result.uprightBitmap());
        painter.drawImage(
            QRectF(QPointF(result.size().width(), 0), next.size()), next.uprightBitmap());
        // Painting must end before the image is handed on, because the next pass reads it.
        painter.end();
        result = ui::Image(joined, scale);
    }
    return result;
}
