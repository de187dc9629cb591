/*
 * Runs one banner from show to removal: showing fills the views from dataModel, slides the banner
 * in or skips that, then pops the count, while a timer set at show time slides it out again. The
 * steps are chained through animation completions that hold a shared pointer to the banner, so it
 * must already be owned by a shared_ptr when shown. The owner has to set dataModel before showing;
 * removal clears it.
 */
#include "LQGiftNormalAnimation.h"

#include "Font.h"
#include "ImageView.h"
#include "LQFillImageButton.h"
#include "LQGiftDataModel.h"
#include "LQGiftNumberView.h"
#include "LQGiftStyle.h"
#include "LQImageAddress.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "LQNameLevelView.h"
#include "Label.h"
#include "Log.h"
#include "RunLoop.h"
#include "Screen.h"
#include "ViewAnimation.h"
#include "WebImageLoading.h"

namespace
{

constexpr qreal kBgInsetX = 5;
constexpr qreal kBgInsetTop = 10;
constexpr qreal kWordOffset = 10;
constexpr qreal kNumberRight = 20;
constexpr qreal kNumberTop = 10;
constexpr qreal kNumberWidth = 50;
constexpr qreal kNumberHeightRatio = 0.45;
constexpr qreal kGiftPictureGap = 65;
constexpr qreal kGiftPictureWidth = 50;
constexpr qreal kGiftPictureRise = 10;
constexpr qreal kGiftNameFontSize = 14;
constexpr qreal kBannerFaceBorder = 1.0;
constexpr qreal kPopFirstSec = 0.125;
constexpr qreal kPopSecondSec = 0.125;
constexpr qreal kPopLastSec = 0.1;

// How far left of its place the count sits at a resting scale.
qreal countShift(qreal normalScale)
{
    // Both limits are inclusive: 1.0 gives 20, 1.5 gives 10 and 1.6 gives 0.
    if (normalScale <= 1.0)
        return 20;
    if (normalScale <= 1.5)
        return 10;
    return 0;
}

bool isTrue(const QString &flag)
{
    // Besides a nonzero number, a first letter t or y in either case counts as set, so "True" and
    // "yes" both pass.
    const QString t = flag.trimmed();
    return LQGiftDataModel::integerValue(t) != 0
        || t.startsWith(QLatin1Char('t'), Qt::CaseInsensitive)
        || t.startsWith(QLatin1Char('y'), Qt::CaseInsensitive);
}

} // namespace

// Each size is derived from earlier ones, so the order of creation matters. For a frame of 300 by
// 60 the strip is 290 by 50, the face ends at 47, the count runs from 270 to 320, 30 past the
// strip, and the picture spans 205 to 255. That leaves 158 points for the two text rows, each 25
// high.
LQGiftNormalAnimation::LQGiftNormalAnimation(const QRectF &frame)
    : View(frame)
{
    const qreal w = frame.width();
    const qreal h = frame.height();
    m_bgView = std::make_shared<ui::ImageView>(
        QRectF(kBgInsetX, kBgInsetTop, w - 2 * kBgInsetX, h - kBgInsetTop));
    m_bgView->setImage(ui::Image::named(QStringLiteral("send_gifts_bg")));
    addSubview(m_bgView);
    const qreal b = m_bgView->height();
    const qreal bw = m_bgView->width();

    m_faceImageView = std::make_shared<ui::ImageView>(QRectF(-3, 0, b, b));
    m_faceImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_bgView->addSubview(m_faceImageView);

    auto word = std::make_shared<ui::ImageView>(QRectF(b - kWordOffset, 0.6 * b, 0.5 * b, 0.5 * b));
    word->setImage(ui::Image::named(QStringLiteral("send_gifts_give")));
    word->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_bgView->addSubview(word);

    m_numberView = std::make_shared<LQGiftNumberView>(
        QRectF(bw - kNumberRight, kNumberTop, kNumberWidth, kNumberHeightRatio * h));
    m_bgView->addSubview(m_numberView);
    // Kept because each pop places the count relative to this point; measuring from the current
    // centre would add the shift again every time.
    m_numberHome = m_numberView->center();

    m_giftImageView = std::make_shared<ui::ImageView>(
        QRectF(m_numberView->x() - kGiftPictureGap, -kGiftPictureRise, kGiftPictureWidth, h));
    m_giftImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The resting shift can bring the count over the picture: in the 300-point example it moves
    // from 270 to 250, left of the picture's end at 255, so the count has to lie on top.
    m_bgView->insertSubviewBelow(m_giftImageView, m_numberView.get());

    const qreal faceRight = m_faceImageView->frame().right();
    const qreal textWidth = m_giftImageView->x() - faceRight;
    m_nameLevelView = std::make_shared<LQNameLevelView>(QRectF(faceRight, 0, textWidth, b / 2));
    m_nameLevelView->setAlignment(LQNameLevelView::Center);
    m_bgView->addSubview(m_nameLevelView);

    m_giftNameLabel = std::make_shared<ui::Label>(QRectF(faceRight, b / 2, textWidth, b / 2));
    m_giftNameLabel->setNumberOfLines(1);
    m_giftNameLabel->setTextColor(LQGiftStyle::goldColor());
    m_giftNameLabel->setFont(ui::Font::system(kGiftNameFontSize));
    m_giftNameLabel->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_bgView->addSubview(m_giftNameLabel);

    setUserInteractionEnabled(false);
}

void LQGiftNormalAnimation::showView()
{
    showViewWithAnimated(dataModel && dataModel->numValue() == 1);
}

void LQGiftNormalAnimation::showViewWithAnimated(bool animated)
{
    // Without an event only the log line is written: no flag, no callback and no removal timer.
    if (LQBaseModel::isNullWithModel(dataModel)) {
        LQLog(QStringLiteral("--->显示礼物气泡失败, dataModel为空"));
        return;
    }
    m_isAppearing = true;

    const auto level = LQLevelTable::entryForLevel(dataModel->fromLevel);
    LQImageViewWebImage::setRadiusImageWithURL(*m_faceImageView, dataModel->fromFace,
        m_faceImageView->size(), m_faceImageView->height() / 2, level ? level->color : QString(),
        kBannerFaceBorder, dataModel->fromLevel,
        ui::Image::named(QStringLiteral("VevOzev_icon_mi")));
    m_giftNameLabel->setText(dataModel->giftName);
    // A plain load decodes the first frame of an animated picture only.
    ui::WebImageLoading::setImage(
        *m_giftImageView, { .url = LQImageAddress::urlWithSubURLString(dataModel->giftResource) });
    m_numberView->setupWithNumber(dataModel->num);
    // For a new sender the level passed is "1", not the real one, and the picture of the resulting
    // badge is then replaced.
    if (isTrue(dataModel->fromIsNew)) {
        m_nameLevelView->setDataWithName(
            dataModel->fromNickname, QStringLiteral("1"), QColor(Qt::white));
        if (auto *badge = m_nameLevelView->levelButton())
            badge->setImage(ui::Image::named(QStringLiteral("icon_newer")), ui::Control::Normal);
    } else {
        m_nameLevelView->setDataWithName(
            dataModel->fromNickname, dataModel->fromLevel, QColor(Qt::white));
    }

    // Before the pop the count already rests where the pop leaves it.
    if (normalScale > 2.0)
        m_numberView->setTransform(QTransform::fromScale(normalScale, normalScale));
    else
        m_numberView->setTransform(QTransform::fromTranslate(-countShift(normalScale), 0));

    // The pop waits for the slide: 0.25 s in, then 0.125 + 0.125 + 0.1 s of pop, so the count
    // rests after about 0.6 s. The 3 s stay is counted from the show, which leaves roughly 2.4 s
    // at rest.
    if (animated) {
        const qreal screenWidth = ui::Screen::main().bounds().width();
        setX(-screenWidth);
        Ptr banner = self();
        ui::ViewAnimation::animate(
            kSlideInSec, 0, ui::ViewAnimation::AllowUserInteraction, [banner] { banner->setX(0); },
            [banner](bool) {
                banner->setX(0);
                banner->updateGiftViewWithBiggestScale(banner->biggestScale, true);
            });
    } else {
        updateGiftViewWithBiggestScale(biggestScale, true);
    }
    // Never cancelled: a replaced banner's removal finds no event and no parent.
    platform::RunLoop::main().after(kStayMs, [banner = self()] { banner->removeView(); }).detach();
}

void LQGiftNormalAnimation::updateGiftViewWithBiggestScale(qreal scale, bool)
{
    // biggestScale starts at 0, so an owner that does not set it gets 2.5.
    if (scale < 1)
        scale = kDefaultBiggestScale;
    m_numberView->setHidden(false);
    if (dataModel)
        m_numberView->setupWithNumber(dataModel->num);
    m_numberView->setTransform(QTransform::fromScale(scale, scale));
    m_numberView->setCenter(m_numberHome - QPointF(countShift(normalScale), 0));
    m_numberView->setAlpha(0);

    // Copied, so a change of normalScale during the pop cannot make its stages aim at different
    // sizes. With a rest of 1.0 the scale goes 2.5, 0.5, 1.1, 1.0.
    const qreal rest = normalScale;
    auto number = m_numberView;
    Ptr banner = self();
    constexpr unsigned linear = ui::ViewAnimation::CurveLinear;
    ui::ViewAnimation::animate(
        kPopFirstSec, 0, linear,
        [number, rest] {
            number->setAlpha(1);
            number->setTransform(QTransform::fromScale(rest / 2, rest / 2));
        },
        [banner, number, rest](bool) {
            ui::ViewAnimation::animate(
                kPopSecondSec, 0, linear,
                [number, rest] {
                    number->setTransform(QTransform::fromScale(rest + 0.1, rest + 0.1));
                },
                [banner, number, rest](bool) {
                    ui::ViewAnimation::animate(
                        kPopLastSec, 0, linear,
                        [number, rest] { number->setTransform(QTransform::fromScale(rest, rest)); },
                        [banner](bool) {
                            // Cleared before the callback, so an owner that asks isAppearing()
                            // from inside it already gets false.
                            banner->m_isAppearing = false;
                            if (banner->ViewAppearBlock)
                                banner->ViewAppearBlock(0);
                        });
                });
        });
}

void LQGiftNormalAnimation::removeViewWithAnimated(bool animated)
{
    if (!animated) {
        finishRemoval();
        return;
    }
    const qreal screenWidth = ui::Screen::main().bounds().width();
    Ptr banner = self();
    ui::ViewAnimation::animate(
        kSlideOutSec,
        [banner, screenWidth] {
            banner->setX(screenWidth);
            banner->setAlpha(0);
        },
        [banner](bool) { banner->finishRemoval(); });
}

void LQGiftNormalAnimation::finishRemoval()
{
    m_isAppearing = false;
    // The callback runs before dataModel is cleared, so the owner can still read which event
    // ended. Clearing it keeps a later removal silent: if the banner is removed at 1 s without
    // animation, the 3 s timer still comes through here but reports nothing.
    if (ViewAppearBlock && dataModel)
        ViewAppearBlock(1);
    dataModel = nullptr;
    removeFromSuperview();
}
