/*
 * Shows a chat picture in a bubble whose width follows the picture's proportions, with an upload
 * band, a failure mark and a full-screen view. One-to-one setup clears the reused cell, then uses
 * a supplied picture or tries the local album and the remote key; room setup takes a supplied
 * picture or draws a default. Pictures that are accepted pass through setupImage, which keeps
 * m_currentImage, frames and mask together. Upload state arrives as notifications matched by
 * message id. The bubble's frame drives the failure mark, so code that moves the bubble must place
 * the mark again.
 */
#include "LQChatImageCell.h"

#include "LQRelativeKey.h"

#include "Font.h"
#include "LQButton.h"
#include "LQChatStyle.h"
#include "LQImageViewWebImage.h"
#include "Log.h"
#include "PhotoLibrary.h"
#include "Screen.h"
#include "ScrollView.h"
#include "TapGestureRecognizer.h"
#include "ViewAnimation.h"
#include "Window.h"

#include <QRegularExpression>

namespace
{
constexpr qreal kNarrowWidth = 50;
constexpr qreal kWideWidth = 250;
constexpr qreal kNormalWidth = 150;
constexpr qreal kLongSideRatio = 3;
constexpr qreal kOwnRightMargin = 10;
constexpr qreal kFullScreenSec = 0.2;
constexpr qreal kCloseInset = 15;
const QColor kBandColour(128, 128, 128, 102);
} // namespace

LQChatImageCell::Loader &LQChatImageCell::chatImageLoader()
{
    static Loader loader
        = [](ui::ImageView &view, const QString &key, ui::WebImageCompletion done) {
              LQImageViewWebImage::setChatWebImageWithSubURLString(
                  view, key, ui::Image(), std::move(done));
          };
    return loader;
}

std::function<ui::Image(const QString &)> &LQChatImageCell::albumLoader()
{
    // The album's picture of that asset URL (nothing for any other address).
    static std::function<ui::Image(const QString &)> loader = [](const QString &address) {
        return ui::Image(platform::PhotoLibrary::shared().readImageNow(
            address, platform::PhotoLibrary::ImageKind::Thumbnail));
    };
    return loader;
}

// Picks a width for the fixed bubble height. A 100 x 400 picture is over three times as high as
// wide and gets 50; 800 x 200 gets 250. Otherwise the width is 150 * w / h held between 50 and
// 150: 100 x 200 gives 75, and 300 x 200 gives 225, cut to 150. A size that is zero, negative or
// not a number gives no width.
std::optional<qreal> LQChatImageCell::bubbleWidthForImageSize(const QSizeF &size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    if (!(w > 0) || !(h > 0))
        return std::nullopt;
    if (h / w > kLongSideRatio)
        return kNarrowWidth;
    if (w / h > kLongSideRatio)
        return kWideWidth;
    return std::clamp(kNormalWidth * w / h, kNarrowWidth, kNormalWidth);
}

// An empty result means the key was refused, and startLoads then makes no request.
std::optional<QString> LQChatImageCell::safeChatImageKey(const QString &key)
{
    return LQRelativeKey::safePathText(key);
}

LQChatImageCell::LQChatImageCell(const QString &reuseIdentifier)
    : LQChatBaseCell(reuseIdentifier)
{
    m_background = std::make_shared<ui::View>(
        QRectF(LQChatStyle::kRowMargin, LQChatStyle::kRowMargin, 0, 0));
    m_image = std::make_shared<ui::ImageView>();
    m_image->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_image->setClipsToBounds(true);
    m_image->setUserInteractionEnabled(true);
    m_image->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer &) {
            // Looks at m_currentImage at the time of the tap, not at what the view draws, so the
            // room chat's default picture does not open.
            if (!m_currentImage.isNull())
                showLongFullImage(m_currentImage);
        }));
    m_progressView = std::make_shared<ui::View>();
    m_progressView->setBackgroundColor(kBandColour);
    m_progressView->setHidden(true);
    m_progressLabel = std::make_shared<ui::Label>();
    m_progressLabel->setTextColor(Qt::white);
    m_progressLabel->setFont(ui::Font::system(14));
    m_progressLabel->setTextAlignment(Qt::AlignCenter);
    m_progressLabel->setHidden(true);
    m_background->addSubview(m_image);
    m_background->addSubview(m_progressView);
    m_background->addSubview(m_progressLabel);
    contentView().addSubview(m_background);

    m_observer.observe(QStringLiteral("recieveProgress"), [this](const LQNotification &note) {
        const QVariantMap info = note.object.toMap();
        // The id may come under either name; msgid wins when both are present.
        const QString id = info.contains(QStringLiteral("msgid"))
            ? info.value(QStringLiteral("msgid")).toString()
            : info.value(QStringLiteral("id")).toString();
        if (matches(id))
            setProgress(info.value(QStringLiteral("progress")).toDouble());
    });
    m_observer.observe(QStringLiteral("finishProgress"), [this](const LQNotification &note) {
        if (!matches(note.object.toString()))
            return;
        hideProgress();
        // Runs the same picture through setupImage again to renew frames, mask and mark once the
        // upload is over.
        setupImage(m_currentImage);
    });
    m_observer.observe(QStringLiteral("failToUploadImage"), [this](const LQNotification &note) {
        hideProgress();
        if (matches(note.object.toString()))
            setIsFail(true);
    });
}

// Decides whether a notification concerns this cell. An empty id matches nothing, so messages that
// have no id yet cannot pick up each other's progress. The one-to-one model takes precedence over
// the room model.
bool LQChatImageCell::matches(const QString &id) const
{
    if (id.isEmpty())
        return false;
    if (singelChatModel)
        return id == singelChatModel->msgid;
    return barChatModel && id == barChatModel->ID;
}

// Makes a picture the current one and fits the bubble to it. An empty picture or one without a
// usable size clears the current picture but leaves the bubble's frame as it was. The base setup
// must have run before, because side and isBarChat decide the origin and the mask.
void LQChatImageCell::setupImage(const ui::Image &image)
{
    const auto width = image.isNull() ? std::nullopt : bubbleWidthForImageSize(image.size());
    if (!width) {
        m_currentImage = ui::Image();
        m_image->setImage(ui::Image());
        return;
    }
    m_currentImage = image;
    const qreal x
        = side == 1 ? bounds().width() - *width - kOwnRightMargin : LQChatStyle::kRowMargin;
    const QPointF origin = isBarChat ? kRoomBubbleOrigin : QPointF(x, LQChatStyle::kRowMargin);
    m_background->setFrame(QRectF(origin, QSizeF(*width, kBubbleHeight)));
    m_image->setFrame(QRectF(0, 0, *width, kBubbleHeight));
    m_image->setImage(image);
    imageHeight = kBubbleHeight;
    m_background->setMaskPath(
        chatBackgroundPath(m_background->bounds(), LQChatStyle::kBubbleRadius, side));
    // The flag does not change here; setting it again moves the mark to the new bubble frame.
    setIsFail(isFail());
}

void LQChatImageCell::setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model)
{
    setupCellWithSingleChatModel(std::move(model), ui::Image());
}

void LQChatImageCell::setupCellWithSingleChatModel(
    std::shared_ptr<LQSingleChatMessageModel> model, const ui::Image &image)
{
    LQChatBaseCell::setupCellWithSingleChatModel(model);
    hideProgress();
    // Clears the previous message's picture before any load starts, so a reused cell does not show
    // it while waiting.
    setupImage(ui::Image());
    setIsFail(model && model->isFail == QLatin1String("1"));
    // A supplied picture ends the setup here: neither the album nor the remote key is tried.
    if (!image.isNull()) {
        setupImage(image);
        return;
    }
    if (model)
        startLoads(model);
}

void LQChatImageCell::setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model)
{
    setupCellWithBarChatModel(std::move(model), ui::Image());
}

void LQChatImageCell::setupCellWithBarChatModel(
    std::shared_ptr<RoomChatModel> model, const ui::Image &image)
{
    LQChatBaseCell::setupCellWithBarChatModel(std::move(model));
    hideProgress();
    setIsFail(isFail());
    if (!image.isNull()) {
        setupImage(image);
        return;
    }
    // With no picture supplied, the room cell gets a 150-wide bubble and starts no load of its
    // own. m_currentImage stays empty, which keeps a tap from opening the full-screen view.
    m_currentImage = ui::Image();
    m_background->setFrame(QRectF(kRoomBubbleOrigin, QSizeF(kNormalWidth, kBubbleHeight)));
    m_image->setFrame(m_background->bounds());
    if (m_image->image().isNull())
        m_image->setImage(ui::Image::named(QStringLiteral("icon_vevozev_default")));
    m_background->setMaskPath(
        chatBackgroundPath(m_background->bounds(), LQChatStyle::kBubbleRadius, side));
    placeFailMark();
}

// Tries the album path first and then the remote key; the two are independent, so a message with
// both shows the local picture until the remote answer replaces it. An unreadable album picture
// shows a failure picture and the delegate is not told.
void LQChatImageCell::startLoads(const std::shared_ptr<LQSingleChatMessageModel> &model)
{
    // Only the user's own message may name a local album picture.
    if (!model->imagePath.isEmpty() && side == 1) {
        const ui::Image local = albumLoader()(model->imagePath);
        if (local.isNull()) {
            setupImage(ui::Image::named(QStringLiteral("bg_download_fail")));
        } else {
            setupImage(local);
            if (delegate)
                delegate->didFinishLodingImage(*this, local, model);
        }
    }
    if (model->objkey.isEmpty())
        return;
    const auto key = safeChatImageKey(model->objkey);
    if (!key) {
        LQLog(QStringLiteral("chat picture key refused: ") + model->objkey);
        return;
    }
    // The loader may answer after the cell is destroyed. The weak pointer tells the callback so,
    // and it must be tested before any member is used. The captured model stays alive for the id
    // comparison.
    const std::weak_ptr<int> guard = m_guard;
    chatImageLoader()(*m_image, *key,
        [this, guard, model](const ui::Image &image, const QString &, auto, const QUrl &) {
            if (guard.expired())
                return;
            // A cell given another message meanwhile keeps what it shows.
            if (singelChatModel && singelChatModel->msgid == model->msgid)
                setupImage(image);
            // The delegate hears of the finished load even if the cell has moved on; it gets the
            // model the load was started for, not the one now shown.
            if (delegate)
                delegate->didFinishLodingImage(*this, image, model);
        });
}

// Starts with a band of no height at the bubble's lower edge and a label over the whole bubble.
// Frames are taken from the bubble as it is now.
void LQChatImageCell::showProgress()
{
    const QRectF bubble = m_background->bounds();
    m_progressView->setFrame(QRectF(0, bubble.height(), bubble.width(), 0));
    m_progressLabel->setFrame(bubble);
    m_progressView->setHidden(false);
    m_progressLabel->setHidden(false);
}

void LQChatImageCell::hideProgress()
{
    m_progressView->setHidden(true);
    m_progressLabel->setHidden(true);
}

// Takes a fraction from 0 to 1 and grows the band upwards from the bottom. In a bubble 100 high,
// 0.25 puts the band at y = 75 with height 25 and writes "25 %".
void LQChatImageCell::setProgress(double progress)
{
    showProgress();
    // Progress means the upload is running again, so an earlier failure mark is taken away.
    setIsFail(false);
    m_progress = progress;
    m_progressLabel->setText(QString::asprintf("%.0f %%", progress * 100));
    const QRectF bubble = m_background->bounds();
    const qreal band = bubble.height() * progress;
    m_progressView->setFrame(QRectF(0, bubble.height() - band, bubble.width(), band));
    // Full progress hides the band at once, without waiting for finishProgress.
    if (progress >= 1)
        hideProgress();
}

void LQChatImageCell::layoutSubviews()
{
    LQChatBaseCell::layoutSubviews();
    if (isBarChat) {
        QRectF frame = m_background->frame();
        frame.moveTopLeft(kRoomBubbleOrigin);
        m_background->setFrame(frame);
        placeFailMark();
        return;
    }
    // Bubbles on the other side start at a fixed left margin, so a changed cell width does not
    // move them.
    if (m_currentImage.isNull() || side != 1)
        return;
    QRectF frame = m_background->frame();
    // Own bubbles hang on the right edge: in a 320-point cell a 150-wide bubble moves to 320 - 150
    // - 10 = 160. Size and mask stay valid.
    frame.moveLeft(bounds().width() - frame.width() - kOwnRightMargin);
    m_background->setFrame(frame);
    placeFailMark();
}

void LQChatImageCell::setIsFail(bool fail)
{
    // The base call comes first so that the mark reflects the new flag before placeFailMark asks
    // for it.
    LQChatBaseCell::setIsFail(fail);
    placeFailMark();
}

void LQChatImageCell::placeFailMark()
{
    if (!hasFailMark())
        return;
    const QRectF bubble = m_background->frame();
    if (isBarChat) {
        // Beside the bubble, bottom-aligned with it.
        failedTip().setFrame(QRectF(
            bubble.right() + 5, bubble.bottom() - kFailMarkSize, kFailMarkSize, kFailMarkSize));
        return;
    }
    // The mark goes on the inner side of the bubble: left of an own one with a 10-point gap, right
    // of the other person's with 5.
    const qreal x = side == 1 ? bubble.x() - kOwnRightMargin - kFailMarkSize : bubble.right() + 5;
    failedTip().setFrame(
        QRectF(x, bubble.bottom() - kFailMarkSize - 5, kFailMarkSize, kFailMarkSize));
}

void LQChatImageCell::onClickFailTipButton()
{
    LQChatBaseCell::onClickFailTipButton();
    if (delegate) {
        // An answer of true clears the mark, false keeps it, and no answer changes nothing. The
        // retry notification below goes out in all three cases.
        if (const auto hide = delegate->cellDidClickFailBtnIsAllowToHide(*this))
            setIsFail(!*hide);
    }
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("retryUploadImage"));
}

void LQChatImageCell::showLongFullImage(const ui::Image &image)
{
    ui::Window *window = this->window();
    if (image.isNull() || !window) {
        LQLog(QStringLiteral("打开大图失败，图片为空"));
        return;
    }
    const QSizeF screen = ui::Screen::main().bounds().size();
    // Remember where the bubble is, outside the cell's own coordinates: the scroll view opens from
    // this frame and dismissFullScreen shrinks back to it.
    m_cellFrame = m_background->convertRectTo(m_background->bounds(), nullptr);
    auto scroll = std::make_shared<ui::ScrollView>(m_cellFrame);
    scroll->setBackgroundColor(Qt::black);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    // Height of the picture at full screen width: 1000 x 3000 on a 400 x 800 screen gives 1200.
    // The division relies on a non-empty picture, checked above.
    const qreal fitted = image.size().height() * screen.width() / image.size().width();
    auto picture = std::make_shared<ui::ImageView>(QRectF(0, 0, screen.width(), fitted));
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    picture->setImage(image);
    scroll->addSubview(picture);
    // A picture at least as steep as the screen scrolls at its fitted height, 1200 in that
    // example. A flatter one gets the screen's height, and aspect fit centres it without
    // scrolling.
    const bool tall
        = image.size().height() / image.size().width() >= screen.height() / screen.width();
    const QSizeF finalSize(
        screen.width(), tall ? std::max(fitted, screen.height()) : screen.height());
    scroll->setContentSize(finalSize);
    scroll->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { dismissFullScreen(); }));
    window->addSubview(scroll);
    m_fullScreen = scroll;
    m_fullScreenImageView = picture;
    ui::ViewAnimation::animate(kFullScreenSec, [&] {
        scroll->setFrame(QRectF(QPointF(), screen));
        picture->setFrame(QRectF(QPointF(), finalSize));
    });
}

void LQChatImageCell::dismissFullScreen()
{
    // Moving the member out first makes a second tap during the closing animation find nothing and
    // return.
    auto scroll = std::move(m_fullScreen);
    if (!scroll)
        return;
    const QSizeF bubble = m_background->bounds().size();
    auto picture = std::move(m_fullScreenImageView);
    ui::ViewAnimation::animate(
        kFullScreenSec,
        [&] {
            scroll->setBackgroundColor(Qt::transparent);
            // The scroll view closes 15 points inside the bubble while the picture is shifted back
            // by 15, so the picture lands on the bubble itself. For a bubble at (100, 200) the
            // scroll view ends at (115, 215) and the picture at (100, 200).
            scroll->setFrame(QRectF(m_cellFrame.x() + kCloseInset, m_cellFrame.y() + kCloseInset,
                bubble.width() - kCloseInset, bubble.height() - kCloseInset));
            if (picture)
                picture->setFrame(
                    QRectF(-kCloseInset, -kCloseInset, bubble.width(), bubble.height()));
        },
        [scroll](bool) { scroll->removeFromSuperview(); });
}
