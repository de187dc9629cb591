#include "BeautyFilter.h"
#include "PictureConvert.h"

#include "MediaTestSupport.h"

#include <QPainter>
#include <QRandomGenerator>

using media::BeautyFilter;

namespace
{

// A face-like picture: a noisy skin oval with dark eyes and mouth on a plain ground.
QImage face()
{
    QImage image(320, 320, QImage::Format_RGB32);
    image.fill(QColor(40, 60, 90));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(224, 172, 140));
    p.drawEllipse(QRect(60, 40, 200, 250));
    p.setBrush(QColor(30, 20, 20));
    p.drawEllipse(QRect(110, 120, 30, 18));
    p.drawEllipse(QRect(180, 120, 30, 18));
    p.setBrush(QColor(150, 40, 50));
    p.drawRect(QRect(130, 220, 60, 12));
    p.end();
    QRandomGenerator rng(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int n = int(rng.bounded(21)) - 10;
            image.setPixelColor(x, y,
                QColor(std::clamp(c.red() + n, 0, 255), std::clamp(c.green() + n, 0, 255),
                    std::clamp(c.blue() + n, 0, 255)));
        }
    return image;
}

// Mean absolute difference of neighbouring brightness values in a square.
double roughness(const media::I420Frame &f, int x0, int y0, int size)
{
    double sum = 0;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x)
            sum += std::abs(int(f.y()[y * f.width + x]) - int(f.y()[y * f.width + x + 1]));
    return sum / (size * size);
}

int brightness(const media::I420Frame &f, int x, int y)
{
    return f.y()[y * f.width + x];
}

// The filter in its plainest form, pixel by pixel: the box of radius
// 1 + level / 2 around each pixel (rows and columns clamped at the edges),
// its mean by the same fixed-point reciprocal, each pixel moved toward it
// as far as it is close to it.
std::vector<uint8_t> plainBrightness(const media::I420Frame &f, int level)
{
    const int r = 1 + level / 2;
    const int strength = 16 + level * 12;
    const uint32_t reciprocal = (1u << 16) / uint32_t((2 * r + 1) * (2 * r + 1)) + 1;
    std::vector<uint8_t> out(f.y(), f.y() + size_t(f.width) * f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            uint32_t sum = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    sum += brightness(
                        f, std::clamp(x + dx, 0, f.width - 1), std::clamp(y + dy, 0, f.height - 1));
            const int own = brightness(f, x, y);
            const int diff = int((sum * reciprocal) >> 16) - own;
            const int closeness = std::max(0, 24 - std::abs(diff));
            out[size_t(y) * f.width + x] = uint8_t(own + diff * (strength * closeness / 24) / 128);
        }
    return out;
}

} // namespace

TEST(BeautyFilter, SmoothsSkinAndKeepsEdgesByLevel)
{
    const media::I420Frame before = media::toI420(face());
    double lastRoughness = roughness(before, 150, 170, 24);
    for (int level : { 0, 4, 9 }) {
        media::I420Frame after = before;
        BeautyFilter(level).apply(after);
        const double r = roughness(after, 150, 170, 24); // cheek between eyes and mouth
        if (level == 0) {
            EXPECT_EQ(after.data, before.data);
            continue;
        }
        EXPECT_LT(r, lastRoughness) << "level " << level;
        lastRoughness = r;
        // The eye stays dark against the skin around it.
        EXPECT_GT(brightness(after, 125, 105) - brightness(after, 125, 129), 80)
            << "level " << level;
        if (level == 4) {
            saveSnapshot(media::toImage(before), QStringLiteral("beauty-before"));
            saveSnapshot(media::toImage(after), QStringLiteral("beauty-after"));
        }
    }
}

// Every level on pictures narrower, shorter and wider than the box, of
// noise around a few flat levels (so that pixels near, at and past the edge
// threshold all occur): the same brightness as the plain form, colour untouched.
TEST(BeautyFilter, MatchesThePlainFilterAtEverySizeAndLevel)
{
    QRandomGenerator rng(11);
    for (const QSize size : { QSize(1, 1), QSize(2, 3), QSize(5, 4), QSize(11, 13), QSize(12, 2),
             QSize(3, 40), QSize(67, 29) }) {
        media::I420Frame before = media::I420Frame::make(size.width(), size.height());
        for (uint8_t &value : before.data)
            value
                = uint8_t(std::clamp(int(rng.bounded(4)) * 70 + int(rng.bounded(41)) - 20, 0, 255));
        for (int level = 1; level <= BeautyFilter::kMaxLevel; ++level) {
            media::I420Frame after = before;
            BeautyFilter(level).apply(after);
            const size_t lumaSize = size_t(size.width()) * size.height();
            EXPECT_EQ(std::vector<uint8_t>(after.data.begin(), after.data.begin() + lumaSize),
                plainBrightness(before, level))
                << size.width() << "x" << size.height() << " level " << level;
            EXPECT_TRUE(std::equal(
                after.data.begin() + lumaSize, after.data.end(), before.data.begin() + lumaSize))
                << size.width() << "x" << size.height() << " level " << level;
        }
    }
}
