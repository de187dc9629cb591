#include "LQLiveChatLevelBadge.h"
#include "ViewRenderer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <tuple>

namespace
{

// The same badge drawn straight, as every badge was before the kept pictures.
class StraightBadge : public LQLiveChatLevelBadge
{
public:
    using LQLiveChatLevelBadge::LQLiveChatLevelBadge;

protected:
    void draw(QPainter &painter, const QRectF &rect) override
    {
        LQRoundRectLabel::draw(painter, rect);
    }
};

// A badge at origin in a small picture at scale over backdrop.
QImage drawnBadge(
    LQRoundRectLabel &badge, qreal scale, QPointF origin, QColor backdrop, qreal opacity = 1)
{
    QImage image(QSize(30, 30) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(backdrop);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setOpacity(opacity);
    painter.translate(origin);
    ui::ViewRenderer::render(painter, badge);
    return image;
}

TEST(LQLiveChatLevelBadgeTest, ABadgeFromItsKeptPictureLooksAsDrawnStraight)
{
    const QRectF frame(0, 0, 15, 15);
    auto kept = std::make_shared<LQLiveChatLevelBadge>(frame);
    auto straight = std::make_shared<StraightBadge>(frame);
    const std::tuple<QString, qreal, QPointF, QColor> cases[] = {
        { "0", 2, QPointF(3, 7.5), Qt::transparent },
        { "12", 2, QPointF(3, 7.25), Qt::transparent },
        { "40", 3, QPointF(3, 7.5), Qt::transparent },
        { "100", 3, QPointF(0.4, 0.2), Qt::transparent },
        { "7", 1, QPointF(2.5, 3), Qt::transparent },
        { "25", 2, QPointF(3, 7.5), QColor(40, 90, 160) },
        { "99", 3, QPointF(1.5, 2.5), QColor(200, 30, 30) },
    };
    for (const auto &[level, scale, origin, backdrop] : cases) {
        SCOPED_TRACE(QStringLiteral("level %1 @%2x at (%3, %4)")
                         .arg(level)
                         .arg(scale)
                         .arg(origin.x())
                         .arg(origin.y())
                         .toStdString());
        kept->setText(level);
        straight->setText(level);
        const QImage expected = drawnBadge(*straight, scale, origin, backdrop);
        const int keptBefore = LQLiveChatLevelBadge::keptPictureCount();
        // Drawn twice: once making the picture, once from it (or straight, over a backdrop).
        EXPECT_EQ(drawnBadge(*kept, scale, origin, backdrop), expected);
        EXPECT_EQ(drawnBadge(*kept, scale, origin, backdrop), expected);
        // Kept when it lands on clear pixels, as in a row's picture.
        EXPECT_EQ(LQLiveChatLevelBadge::keptPictureCount() != keptBefore, backdrop.alpha() == 0);
        // A faded badge is drawn straight.
        EXPECT_EQ(drawnBadge(*kept, scale, origin, backdrop, 0.5),
            drawnBadge(*straight, scale, origin, backdrop, 0.5));
    }
}

TEST(LQLiveChatLevelBadgeTest, EachDistinctBadgeIsKeptOnceAndTheKeptAreBounded)
{
    auto badge = std::make_shared<LQLiveChatLevelBadge>(QRectF(0, 0, 15, 15));
    badge->setText("kept-once");
    const int before = LQLiveChatLevelBadge::keptPictureCount();
    drawnBadge(*badge, 2, QPointF(3, 7.5), Qt::transparent);
    drawnBadge(*badge, 2, QPointF(13, 27.5), Qt::transparent); // the same pixels elsewhere
    EXPECT_EQ(LQLiveChatLevelBadge::keptPictureCount(), before + 1);
    drawnBadge(*badge, 3, QPointF(3, 7.5), Qt::transparent); // a half pixel at @3x
    EXPECT_EQ(LQLiveChatLevelBadge::keptPictureCount(), before + 2);

    for (int level = 0; level < 300; ++level) {
        badge->setText(QString::number(level));
        drawnBadge(*badge, 2, QPointF(0, 0), Qt::transparent);
        ASSERT_LE(LQLiveChatLevelBadge::keptPictureCount(), 128);
    }
}

} // namespace
