/*
 * Sends up hearts, each a child image view with its own group of animations. launchHeart picks a
 * theme picture, draws the sway and flight time from the view's random generator and hands the
 * group to the shared LayerAnimator. The group's end removes the heart, which is why flyingCount
 * can simply count subviews.
 */
#include "LQLiveHeartsView.h"

#include "AnimationGroup.h"
#include "BasicAnimation.h"
#include "ImageView.h"
#include "KeyframeAnimation.h"
#include "LQThemeImageCenter.h"
#include "LayerAnimator.h"

namespace {
constexpr qreal kLaunchRightPt = 20;
constexpr qreal kLaunchBottomPt = 10;
constexpr qreal kStartScale = 0.4;
const QString kFlightKey = QStringLiteral("heartFlight");
} // namespace

LQLiveHeartsView::LQLiveHeartsView(const QRectF &frame) : ui::View(frame)
{
    setClipsToBounds(false);
}

QPointF LQLiveHeartsView::launchPoint() const
{
    return {width() - kLaunchRightPt, height() - kLaunchBottomPt};
}

qreal LQLiveHeartsView::uniform(qreal from, qreal to)
{
    return std::uniform_real_distribution<qreal>(from, to)(m_random);
}

void LQLiveHeartsView::launchHeart()
{
    auto &theme = LQThemeImageCenter::sharedCenter();
    QList<ui::Image> bubbles = theme.bubbles_normal();
    bubbles += theme.bubbles_special();
    auto heart = std::make_shared<ui::ImageView>(QRectF(QPointF(), QSizeF(kHeartSidePt, kHeartSidePt)));
    // Without bubbles the heart flies with no picture; the test also keeps the modulo from
    // dividing by zero.
    if (!bubbles.isEmpty())
        heart->setImage(bubbles.at(int(m_random() % quint32(bubbles.size()))));
    const QPointF start = launchPoint();
    heart->setCenter(start);
    // The view's own alpha stays 0, so the heart shows only through the fade animation.
    heart->setAlpha(0);
    addSubview(heart);

    // Up the whole height, swaying sideways, growing in at first and fading out.
    const qreal top = kHeartSidePt / 2;
    const qreal drift = kDriftRangePt;
    auto path = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("position"));
    // The heights are evenly spaced: 290, 197.5, 105 and 12.5 in a view 300 pt high. The sway
    // leans left, as 20 pt to the right is already the view's edge.
    path->values = {start, QPointF(start.x() + uniform(-drift, drift / 4), start.y() * 2 / 3 + top / 3),
                    QPointF(start.x() + uniform(-drift, drift / 4), start.y() / 3 + top * 2 / 3),
                    QPointF(start.x() + uniform(-drift, 0), top)};
    auto grow = std::make_shared<ui::BasicAnimation>(QStringLiteral("transform.scale"));
    grow->fromValue = kStartScale;
    grow->toValue = 1.0;
    grow->durationSec = 0.5;
    auto fade = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("opacity"));
    fade->values = {0.0, 1.0, 1.0, 0.0};
    fade->keyTimes = {0, 0.05, 0.7, 1};
    auto flight = std::make_shared<ui::AnimationGroup>();
    // Between 4 and 10 s. Path and fade get the same length to end with the group; the growth
    // stays at 0.5 s.
    flight->durationSec = kDurationSec + uniform(-kDurationRangeSec, kDurationRangeSec);
    path->durationSec = flight->durationSec;
    fade->durationSec = flight->durationSec;
    flight->animations = {path, grow, fade};
    const std::weak_ptr<ui::View> weakHeart = heart;
    // Runs whether the flight finished or was cut short.
    flight->didStop = [weakHeart](bool) {
        if (const auto h = weakHeart.lock())
            h->removeFromSuperview();
    };
    ui::LayerAnimator::shared().add(*heart, flight, kFlightKey);
}

ui::View *LQLiveHeartsView::hitTest(const QPointF &, const ui::Event *)
{
    return nullptr;
}
