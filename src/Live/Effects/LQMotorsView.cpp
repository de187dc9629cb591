/*
 * Builds a vehicle banner and plays its passage across the screen. setupMotorsViewWithTipDict
 * fills in text, user and picture; startEnterAnimation puts strip and car off the left edge and
 * starts a chain in which the end of one car step begins the next: drive in, roll, leave, finish.
 * The steps share m_entrance, a number raised by cancelAnimations, and completions made by then()
 * compare it with the number they captured, so a cancelled passage cannot continue into a newer
 * one.
 */
#include "LQMotorsView.h"

#include "LQImageViewWebImage.h"
#include "LayerAnimator.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"
#include "TextLayout.h"
#include "ViewAnimation.h"

namespace
{
constexpr qreal kStripInsetPt = 3;
constexpr qreal kBackgroundCapPt = 0.5;
constexpr qreal kMinimumFontScale = 0.5;
constexpr qreal kTextMarginPt = 18;
constexpr qint64 kStarCycleMs = 500;
// The car's steps run one after another: 0.2 + 0.4 + 2.0 + 0.8 = 3.4 s, the value kEntranceSec
// states in the header. Change them together.
constexpr qreal kTextInSec = 0.4;
constexpr qreal kCarInDelaySec = 0.2;
constexpr qreal kCarInSec = 0.4;
constexpr qreal kCarStopBeforeCentrePt = 30;
constexpr qreal kRollPt = 15;
constexpr qreal kRollSec = 2.0;
constexpr qreal kLeaveSec = 0.8;
constexpr unsigned kEaseOut
    = ui::ViewAnimation::AllowUserInteraction | ui::ViewAnimation::CurveEaseOut;
constexpr unsigned kLinear
    = ui::ViewAnimation::AllowUserInteraction | ui::ViewAnimation::CurveLinear;

qreal screenWidth()
{
    return ui::Screen::main().bounds().width();
}
} // namespace

LQMotorsView::LQMotorsView(const QRectF &frame)
    : ui::View(frame)
{
    // Strip and car wait at negative x and leave past the right edge; clipping hides whatever lies
    // outside the frame.
    setClipsToBounds(true);
    initContentLabel();
    initCarView();
}

LQMotorsView::~LQMotorsView()
{
    // Ended before the animations are removed, so a completion that still fires finds its token
    // dead.
    m_guard.end();
    cancelAnimations();
}

void LQMotorsView::initContentLabel()
{
    // Sits on the bottom edge, inset by 3 pt left and right; the car gets the height above it.
    m_contentView = std::make_shared<ui::View>(QRectF(
        kStripInsetPt, height() - kStripHeightPt, width() - 2 * kStripInsetPt, kStripHeightPt));
    const auto alive = m_guard.token();
    m_contentView->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this, alive](ui::GestureRecognizer &) {
            // Reads m_uid at the time of the tap, so a banner set up again reports its latest
            // user.
            if (alive && tapContentHandler)
                tapContentHandler(m_uid);
        }));
    addSubview(m_contentView);

    m_bgImageView = std::make_shared<ui::ImageView>(m_contentView->bounds());
    m_bgImageView->setImage(
        ui::Image::named(QStringLiteral("live_motors_content_bg"))
            .resizableImage(ui::EdgeInsets { 0, kBackgroundCapPt, 0, kBackgroundCapPt }));
    m_contentView->addSubview(m_bgImageView);

    m_contentLabel = std::make_shared<ui::Label>(m_contentView->bounds());
    m_contentLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_contentLabel->setAdjustsFontSizeToFitWidth(true);
    m_contentLabel->setMinimumScaleFactor(kMinimumFontScale);
    m_contentView->addSubview(m_contentLabel);
}

void LQMotorsView::initCarView()
{
    m_carView = std::make_shared<ui::View>(QRectF(0, 0, kCarWidthPt, height() - kStripHeightPt));
    addSubview(m_carView);
    m_carImageView = std::make_shared<ui::ImageView>(m_carView->bounds());
    m_carImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_carView->addSubview(m_carImageView);
    // Same bounds as the car picture and added after it, so the sparkles lie on top.
    m_starImageView = std::make_shared<ui::ImageView>(m_carView->bounds());
    m_starImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_starImageView->setAnimationImages({ ui::Image::named(QStringLiteral("live_motors_star_1")),
        ui::Image::named(QStringLiteral("live_motors_star_2")) });
    m_starImageView->setAnimationDurationMs(kStarCycleMs);
    m_starImageView->setAnimationRepeatCount(0);
    m_carView->addSubview(m_starImageView);
    m_starImageView->startAnimating();
}

void LQMotorsView::setupMotorsViewWithTipDict(const QVariantMap &tip, const QString &uid,
    const QString &motorImageUrl, const LQMotorsTipContext &context)
{
    const ui::AttributedString text = LQMotorsTipText::attributedContentForTipDict(tip, context);
    ui::TextStyle style;
    style.font = m_contentLabel->font();
    style.numberOfLines = 0;
    // The measured width is limited to the screen less 18 pt; empty text gives 0 without a layout.
    // Background and label take this width, while the strip that receives taps keeps its own.
    const qreal textWidth = text.isEmpty()
        ? 0
        : ui::TextLayout(text, style, screenWidth() - kTextMarginPt).exactSize().width();
    m_bgImageView->setWidth(textWidth);
    m_contentLabel->setWidth(textWidth);
    m_contentLabel->setAttributedText(text);
    m_uid = uid;
    // Clears the previous car, so a reused banner does not show it beside the new text while the
    // new picture loads.
    m_carImageView->setImage({});
    LQImageViewWebImage::setWebImageWithSubURLString(*m_carImageView, motorImageUrl, ui::Image());
}

void LQMotorsView::cancelAnimations()
{
    // Raised before the animations are removed, so completions of the old passage already count as
    // outdated.
    ++m_entrance;
    auto &animator = ui::LayerAnimator::shared();
    animator.removeAll(*m_carView);
    animator.removeAll(*m_contentView);
    animator.removeAll(*this);
}

void LQMotorsView::stopAnimation()
{
    cancelAnimations();
    // The end block is dropped for good: a later start needs it set again to report its end.
    animationDidEnd = nullptr;
    m_isAnimating = false;
}

std::function<void(bool)> LQMotorsView::then(std::function<void()> step)
{
    const auto alive = m_guard.token();
    // The number is captured when then() is called, not when the step runs, so it belongs to the
    // passage that scheduled it.
    return [this, alive, entrance = m_entrance, step = std::move(step)](bool) {
        if (alive && entrance == m_entrance)
            step();
    };
}

void LQMotorsView::startEnterAnimation()
{
    // Must precede the calls to then() below, which have to capture the new number, and clears old
    // movement before the start positions are set.
    cancelAnimations();
    // x = -width puts the right edge exactly at 0, just out of view.
    m_contentView->setX(-m_contentView->width());
    m_carView->setX(-m_carView->width());
    m_isAnimating = true;
    ui::ViewAnimation::animate(
        kTextInSec, 0, kEaseOut, [this] { m_contentView->setX(kStripRestXPt); });
    ui::ViewAnimation::animate(
        kCarInSec, kCarInDelaySec, kEaseOut,
        [this] { m_carView->setX(screenWidth() / 2 - kCarStopBeforeCentrePt); },
        then([this] { rollStep(); }));
}

void LQMotorsView::rollStep()
{
    // Moves on from where the last step ended: on a screen 390 wide the car stops at 195 - 30 =
    // 165 and rolls to 180.
    ui::ViewAnimation::animate(
        kRollSec, 0, kLinear, [this] { m_carView->setX(m_carView->x() + kRollPt); },
        then([this] { leaveStep(); }));
}

void LQMotorsView::leaveStep()
{
    ui::ViewAnimation::animate(
        kLeaveSec, 0, kEaseOut,
        [this] {
            // Adding a full screen width clears the right edge from any resting place: with a
            // width of 390 the car goes from 180 to 570, the strip from 18 to 408.
            m_carView->setX(m_carView->x() + screenWidth());
            m_contentView->setX(m_contentView->x() + screenWidth());
        },
        then([this] { finish(); }));
}

void LQMotorsView::finish()
{
    // The end block may drop the last reference to this banner.
    const auto self = weak_from_this().lock();
    removeFromSuperview();
    m_isAnimating = false;
    // Runs a copy, because the handler may clear or replace animationDidEnd while it is executing.
    // The banner is already detached and marked idle by then.
    if (auto ended = animationDidEnd)
        ended(*this);
}
