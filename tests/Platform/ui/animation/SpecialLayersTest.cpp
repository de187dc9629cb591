/*
 * Draws shape, gradient, emitter and contents layers into images and checks single pixels, amounts
 * of ink or particle counts. Animated layers go through the shared animator and the manual clock
 * first; the snapshot then shows the presented state, not the model. Emitters run either in a
 * window, where the display link moves them, or on their own with step, which needs no clock.
 * Positions in layers are in points and positions in images are in pixels, so most checks convert
 * by the scale of the snapshot.
 */
#include "AnimationTestSupport.h"
#include "ContentsLayer.h"
#include "EmitterLayer.h"
#include "GradientLayer.h"
#include "KeyframeAnimation.h"
#include "ShapeLayer.h"
#include "Snapshot.h"
#include "TransformParts.h"
#include "ViewRenderer.h"

#include <QPainter>

#include <array>

#include <gtest/gtest.h>

using namespace ui;
using uitest::AnimationTest;

namespace
{

// Pixels per point in most snapshots; a layer 100 points wide gives an image 200 pixels wide.
constexpr qreal kScale = 2;

// A filled square despite the name, so its ink is simply its area.
QImage dot(const QColor &color, int size = 8)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Counts pixels that are more than half opaque, which leaves out the faint rim of antialiased
// edges. QRect's bottom and right are the last row and column inside, hence the <= in the loops.
int opaquePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y).alpha() > 128;
    }
    return count;
}

std::shared_ptr<ShapeLayer> line(qreal strokeEnd)
{
    auto shape = std::make_shared<ShapeLayer>(QRectF(0, 0, 200, 40));
    QPainterPath path(QPointF(0, 20));
    path.lineTo(200, 20);
    shape->setPath(path);
    // An invalid colour stands for no fill, so only the stroke leaves ink.
    shape->setFillColor(QColor());
    shape->setStrokeColor(Qt::red);
    shape->setLineWidth(10);
    shape->setStrokeEnd(strokeEnd);
    return shape;
}

} // namespace

TEST_F(AnimationTest, ShapeStrokeEndAtHalfDrawsHalfTheLine)
{
    auto shape = line(0.5);
    const QImage image = snapshot(*shape, kScale);
    keep(image, "shape-stroke-half");
    EXPECT_EQ(image.pixelColor(int(50 * kScale), int(20 * kScale)), QColor(Qt::red));
    // Half of the 200-point line ends at x 100; 95 and 105 lie close on either side of that end.
    EXPECT_EQ(image.pixelColor(int(95 * kScale), int(20 * kScale)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(int(105 * kScale), int(20 * kScale)).alpha(), 0);
    EXPECT_EQ(image.pixelColor(int(150 * kScale), int(20 * kScale)).alpha(), 0);
    // The drawn part is as long as half the line.
    const int drawn = opaquePixels(image, QRect(0, int(20 * kScale), image.width(), 1));
    EXPECT_NEAR(drawn, 100 * kScale, 2);
}

TEST_F(AnimationTest, ShapeRingDrawsItsProgressAndAnimatesStrokeEnd)
{
    auto ring = std::make_shared<ShapeLayer>(QRectF(0, 0, 100, 100));
    QPainterPath circle;
    // Starts where the arc starts; otherwise arcTo would add a straight line from the origin to
    // the ring. The negative sweep is what makes it clockwise.
    circle.moveTo(50, 10); // twelve o'clock, clockwise
    circle.arcTo(QRectF(10, 10, 80, 80), 90, -360);
    ring->setPath(circle);
    ring->setFillColor(QColor());
    ring->setStrokeColor(Qt::blue);
    ring->setLineWidth(8);
    ring->setLineCap(Qt::RoundCap);
    // The model stays at 0 all along, so any ink comes from the animation.
    ring->setStrokeEnd(0);

    auto progress = std::make_shared<KeyframeAnimation>("strokeEnd");
    progress->values = { 0.0, 1.0 };
    progress->durationSec = 1.0;
    LayerAnimator::shared().add(*ring, progress);
    at(250);
    const QImage quarter = snapshot(*ring, kScale);
    keep(quarter, "shape-ring-quarter");
    const auto inked = [&](const QImage &image, qreal x, qreal y) {
        return image.pixelColor(int(x * kScale), int(y * kScale)).alpha() > 128;
    };
    // (78, 22) is 28 points right of and above the centre, about 39.6 away, and so on the stroke
    // of the ring with radius 40. The other two points are its mirror images in later quarters.
    EXPECT_TRUE(inked(quarter, 78, 22)); // the right upper quarter
    EXPECT_FALSE(inked(quarter, 78, 78)); // not yet the lower right
    EXPECT_FALSE(inked(quarter, 22, 22));
    at(1000);
    EXPECT_DOUBLE_EQ(ring->strokeEnd(), 0);
    EXPECT_FALSE(inked(snapshot(*ring, kScale), 78, 22)); // back to the model
}

TEST_F(AnimationTest, DashedStrokeLeavesGaps)
{
    auto dashed = line(1);
    // Lengths are in points: ink at 0..20, gap at 20..40, ink at 40..60. QPen counts dashes in pen
    // widths, so passing 20 on unconverted with this 10-point line would make a dash of 200 points
    // and fill the gap at 30.
    dashed->setLineDashPattern({ 20, 20 });
    const QImage image = snapshot(*dashed, kScale);
    keep(image, "shape-dashed");
    EXPECT_GT(image.pixelColor(int(10 * kScale), int(20 * kScale)).alpha(), 128);
    EXPECT_EQ(image.pixelColor(int(30 * kScale), int(20 * kScale)).alpha(), 0);
    EXPECT_GT(image.pixelColor(int(50 * kScale), int(20 * kScale)).alpha(), 128);
}

TEST_F(AnimationTest, GradientMasksAViewFromOpaqueToClear)
{
    auto panel = std::make_shared<View>(QRectF(0, 0, 100, 100));
    panel->setBackgroundColor(Qt::red);
    auto fade = std::make_shared<GradientLayer>(QRectF(0, 0, 100, 100));
    // Only the alpha of the mask matters: the black does not darken the panel, whose red is still
    // 255 below.
    fade->setColors({ Qt::black, QColor(0, 0, 0, 0) });
    panel->setMaskView(fade);
    const QImage image = snapshot(*panel, kScale);
    keep(image, "gradient-mask");
    EXPECT_GT(image.pixelColor(100, 2).alpha(), 240);
    // The gradient runs from top to bottom by default, so the middle row is half clear.
    EXPECT_NEAR(image.pixelColor(100, 100).alpha(), 128, 8);
    EXPECT_LT(image.pixelColor(100, 197).alpha(), 10);
    EXPECT_EQ(image.pixelColor(100, 2).red(), 255);

    // Start and end are shares of the layer's size, not points.
    fade->setStartPoint(QPointF(0, 0.5));
    fade->setEndPoint(QPointF(1, 0.5));
    // Opaque up to the first location, pixel 100 across, so pixel 90 is still full; the fade takes
    // up the right half only.
    fade->setLocations({ 0.5, 1 });
    const QImage sideways = snapshot(*panel, kScale);
    EXPECT_GT(sideways.pixelColor(90, 100).alpha(), 240);
    EXPECT_LT(sideways.pixelColor(196, 100).alpha(), 20);
}

TEST_F(AnimationTest, EmitterKeepsAboutBirthRateTimesLifetimeParticles)
{
    auto snow = std::make_shared<EmitterLayer>(QRectF(0, 0, 300, 300));
    snow->setEmitterShape(EmitterLayer::Shape::Line);
    snow->setEmitterPosition(QPointF(150, 0));
    snow->setEmitterSize(QSizeF(300, 0));
    EmitterCell flake;
    flake.contents = dot(Qt::white);
    flake.color = QColor(120, 170, 255);
    flake.birthRate = 20;
    flake.lifetimeSec = 3;
    flake.lifetimeRangeSec = 1;
    flake.velocity = 40;
    flake.velocityRange = 10;
    flake.emissionLongitude = M_PI / 2; // down
    flake.emissionRange = M_PI / 4;
    flake.yAcceleration = 20;
    flake.scale = 1;
    flake.scaleRange = 0.5;
    flake.spinRange = M_PI;
    snow->setCells({ flake });
    window->addSubview(snow);

    // Longer than the longest life of 3 + 1 s, so births and deaths have come into balance.
    advance(6000);
    // 20 a second living 3 s on average: about 60 at a time.
    EXPECT_GE(snow->particleCount(), 45);
    EXPECT_LE(snow->particleCount(), 75);
    const QImage image = snapshot(*snow, kScale);
    keep(image, "emitter-snow-6s");
    EXPECT_GT(opaquePixels(image, image.rect()), 45 * 16);

    // Moving the source away stops visible births; the rest die out.
    snow->setBirthRate(0);
    // Again just over the longest life, so that even a flake born last is gone. With none left
    // there is nothing to move, and the display link must stop.
    advance(4100);
    EXPECT_EQ(snow->particleCount(), 0);
    EXPECT_FALSE(DisplayLink::shared().isRunning());
}

TEST_F(AnimationTest, EmitterWithTheSameSeedRepeatsItself)
{
    // Builds a new layer on every call, so the seed is the only thing the two runs have in common
    // besides the settings.
    const auto run = [] {
        EmitterLayer hearts(QRectF(0, 0, 100, 100));
        hearts.setSeed(7);
        hearts.setEmitterPosition(QPointF(50, 90));
        EmitterCell heart;
        heart.contents = dot(Qt::red);
        heart.birthRate = 10;
        heart.lifetimeSec = 5;
        heart.velocity = 30;
        heart.velocityRange = 20;
        heart.emissionLongitude = -M_PI / 2;
        heart.emissionRange = M_PI / 2;
        heart.alphaSpeed = -0.2;
        hearts.setCells({ heart });
        // Two seconds at 10 births a second give about 20 particles, and none has yet reached its
        // life of 5 s.
        hearts.step(2.0);
        return std::make_pair(hearts.particleCount(), snapshot(hearts, 1));
    };
    const auto [count, image] = run();
    const auto [again, imageAgain] = run();
    EXPECT_NEAR(count, 20, 1);
    EXPECT_EQ(again, count);
    // Compares every pixel, so position, size and opacity of the particles must all repeat, not
    // just their number.
    EXPECT_EQ(image, imageAgain);
}

// Upright, particles are blended from prepared sprites; turned even a little,
// each is drawn through its own transform. Both put the same ink in the same place.
TEST_F(AnimationTest, EmitterSpritesLandWhereTransformedDrawsDo)
{
    EmitterLayer hearts(QRectF(0, 0, 100, 100));
    hearts.setSeed(3);
    hearts.setEmitterPosition(QPointF(50, 80));
    EmitterCell heart;
    heart.contents = dot(Qt::red, 12);
    heart.birthRate = 20;
    heart.lifetimeSec = 5;
    heart.velocity = 25;
    heart.emissionLongitude = -M_PI / 2;
    heart.emissionRange = M_PI;
    heart.spinRange = 2;
    heart.scaleRange = 0.4;
    heart.alphaSpeed = -0.1;
    hearts.setCells({ heart });
    hearts.step(2.0);
    const auto draw = [&](const QTransform &t) {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setTransform(t);
        ViewRenderer::render(painter, hearts);
        return image;
    };
    // Gives the sum of all alpha and the centre of that ink weighted by alpha. Comparing these
    // allows small differences at the edges that an exact image comparison would not.
    const auto inkAndCentre = [](const QImage &image) {
        double ink = 0, x = 0, y = 0;
        for (int row = 0; row < image.height(); ++row) {
            for (int col = 0; col < image.width(); ++col) {
                const double a = qAlpha(image.pixel(col, row));
                ink += a;
                x += a * col;
                y += a * row;
            }
        }
        return std::array<double, 3> { ink, x / ink, y / ink };
    };
    const auto sprites = inkAndCentre(draw(QTransform::fromScale(2, 2)));
    // A hundredth of a degree moves a point 200 pixels from the origin by only about 0.035 pixels,
    // far below the tolerance of 0.3, yet the painter's transform is no longer a plain scale.
    const auto transformed = inkAndCentre(draw(QTransform().rotate(0.01).scale(2, 2)));
    EXPECT_GT(sprites[0], 30 * 255 * 100) << "about 40 particles of 24 x 24 pixels";
    EXPECT_NEAR(sprites[0] / transformed[0], 1, 0.03);
    EXPECT_NEAR(sprites[1], transformed[1], 0.3);
    EXPECT_NEAR(sprites[2], transformed[2], 0.3);
}

TEST_F(AnimationTest, ContentsKeyFramesPlayAnImageSequence)
{
    auto gift = std::make_shared<ContentsLayer>(QRectF(0, 0, 10, 10));
    const QImage frames[] = { dot(Qt::red), dot(Qt::green), dot(Qt::blue) };
    gift->setContents(frames[0]);
    auto sequence = std::make_shared<KeyframeAnimation>("contents");
    sequence->values = { frames[0], frames[1], frames[2] };
    sequence->calculationMode = KeyframeAnimation::CalculationMode::Discrete;
    // Three frames share 0.9 s, 300 ms each. The sequence repeats, so 1000 ms is 100 ms into the
    // second round and shows frame 0 again, and 1650 ms is 750 ms into it and shows frame 2.
    sequence->durationSec = 0.9;
    sequence->repeatCount = Animation::kForever;
    LayerAnimator::shared().add(*gift, sequence, "frames");
    const std::pair<qint64, int> expected[]
        = { { 100, 0 }, { 400, 1 }, { 700, 2 }, { 1000, 0 }, { 1650, 2 } };
    for (const auto &[ms, frame] : expected) {
        at(ms);
        EXPECT_EQ(gift->drawnContents(), frames[frame]) << "at " << ms;
        EXPECT_EQ(snapshot(*gift, 1).pixelColor(5, 5), frames[frame].pixelColor(0, 0));
    }
    LayerAnimator::shared().remove(*gift, "frames");
    // Back to the image set as the model.
    EXPECT_EQ(gift->drawnContents(), frames[0]);
}

TEST_F(AnimationTest, RotationAboutYIsDrawnAsANarrowingFace)
{
    auto stage = add(QRectF(0, 0, 200, 100));
    auto card = add(QRectF(50, 0, 100, 100), stage.get());
    card->setBackgroundColor(Qt::darkGreen);
    auto turn = std::make_shared<KeyframeAnimation>("transform.rotation.y");
    turn->values = { 0.0, M_PI / 3 };
    turn->durationSec = 1.0;
    // Holds the full turn, so it can still be drawn at exactly 1000 ms.
    turn->fillMode = Animation::FillMode::Forwards;
    turn->removedOnCompletion = false;
    LayerAnimator::shared().add(*card, turn);
    at(1000);
    // The stage is drawn, not the card, so the card appears as its parent shows it. The stage has
    // no background here, and the ink in the middle row is the card's width alone.
    const QImage image = snapshot(*stage, 1);
    keep(image, "flip-60-degrees");
    const int width = opaquePixels(image, QRect(0, 50, 200, 1));
    EXPECT_NEAR(width, 50, 6); // cos 60 degrees, a little more for perspective
}
