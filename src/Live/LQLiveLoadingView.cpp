/*
 * Draws the placeholder for a room without a picture: one image view above one line of text. The
 * three show methods share these two subviews and reveal the view, so the latest call decides what
 * is seen. Entering and loading differ in text alone, while the pause swaps the animation for a
 * still picture.
 */
#include "LQLiveLoadingView.h"

#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "LQColor.h"
#include "Label.h"

const QString LQLiveLoadingView::kEnteringText = QStringLiteral("正在进入包房...");
const QString LQLiveLoadingView::kLoadingText = QStringLiteral("努力加载中...");
const QString LQLiveLoadingView::kPauseText = QStringLiteral("主播暂停,马上回来");

namespace
{
constexpr qreal kPictureSide = 80;
constexpr qreal kGap = 14;
constexpr qreal kTextHeight = 22;
constexpr qreal kTextSize = 15;
const char *const kBackground = "#1E1A2B";
const char *const kPauseImage = "Live_Pause";

QList<ui::Image> loadingFrames()
{
    // Built on the first call and then shared by every loading view; the names run from
    // loading3__00000 to loading3__00025.
    static const QList<ui::Image> frames = [] {
        QList<ui::Image> list;
        for (int i = 0; i < LQLiveLoadingView::kFrameCount; ++i)
            list << ui::Image::named(QString::asprintf("loading3__%05d", i));
        return list;
    }();
    return frames;
}
} // namespace

LQLiveLoadingView::LQLiveLoadingView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(LQColor::colorWithHex(QString::fromLatin1(kBackground)));
    auto image = std::make_shared<ui::ImageView>();
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(kTextSize));
    label->setTextColor(Qt::white);
    label->setTextAlignment(Qt::AlignCenter);
    // The raw pointers outlive the local shared pointers because the subviews stay attached to
    // this view.
    loadingImageView = image.get();
    loadingLabel = label.get();
    addSubview(image);
    addSubview(label);
    showLiveEntering();
}

// Centres picture, gap and text as one block of 80 + 14 + 22 = 116. In a view 600 high the block
// starts at 300 - 58 = 242, the picture ends at 322 and the text takes 336 to 358.
void LQLiveLoadingView::layoutSubviews()
{
    const QRectF b = bounds();
    const qreal top = b.center().y() - (kPictureSide + kGap + kTextHeight) / 2;
    loadingImageView->setFrame(
        QRectF(b.center().x() - kPictureSide / 2, top, kPictureSide, kPictureSide));
    loadingLabel->setFrame(QRectF(b.left(), top + kPictureSide + kGap, b.width(), kTextHeight));
}

void LQLiveLoadingView::showAnimationWithText(const QString &text)
{
    // The still pause picture is cleared first, as the same image view shows both.
    loadingImageView->setImage({});
    loadingImageView->setAnimationImages(loadingFrames());
    loadingImageView->setAnimationDurationMs(kCycleMs);
    loadingImageView->setAnimationRepeatCount(0);
    loadingImageView->startAnimating();
    loadingLabel->setText(text);
    setHidden(false);
}

void LQLiveLoadingView::showLiveEntering()
{
    showAnimationWithText(kEnteringText);
}

void LQLiveLoadingView::showLiveStreamLoading()
{
    showAnimationWithText(kLoadingText);
}

void LQLiveLoadingView::showLivePause()
{
    loadingImageView->setAnimationImages({});
    loadingImageView->setImage(ui::Image::named(QString::fromLatin1(kPauseImage)));
    loadingLabel->setText(kPauseText);
    setHidden(false);
}

void LQLiveLoadingView::hideLoadingView()
{
    setHidden(true);
}
