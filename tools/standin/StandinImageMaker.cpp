/*
 * Draws a picture for any key and returns it as encoded bytes, without storing anything. The key's
 * folder chooses the drawing, and bytes of the key's MD5 digest choose colours and shapes, so one
 * key gives the same picture each time while different keys tend to differ. A ready picture in the
 * catalogue folder takes precedence over a drawn one, except for splash keys. Still pictures leave
 * as PNG; animated ones are built as a list of frames and written by the GIF encoder here.
 */
#include "StandinImageMaker.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr int kSidePx = 160;
constexpr int kLabelPx = 18;
// Splash keys get a phone-screen-shaped picture, as a real splash would be.
const QSize kSplashPx(750, 1334);
const QSize kBannerPx(750, 300);
const QSize kLevelPx(72, 32);
// banner() takes its index modulo 3, so a change in the number of titles has to be made there too.
const char *const kBannerTitles[] = { "周末狂欢 礼物翻倍", "新人主播 等你来撩", "耀耀家族 集结令" };

// The buffer writes straight into the byte array, so no temporary file is needed.
QByteArray encode(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A new QImage has undefined pixels, so it must be filled before anything is painted with
// transparency on it.
QImage canvas(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A size in pixels keeps the text in proportion to the fixed canvas, whatever the screen's
// resolution.
QFont pixelFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// No key is taken: all splash keys show this same picture.
QImage splash()
{
    QImage image = canvas(kSplashPx);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kSplashPx.height());
    sky.setColorAt(0, QColor("#FF9A3C"));
    sky.setColorAt(1, QColor("#FF5E3A"));
    painter.fillRect(image.rect(), sky);
    painter.setFont(pixelFont(96, true));
    painter.setPen(Qt::white);
    painter.drawText(
        QRect(0, 380, kSplashPx.width(), 140), Qt::AlignCenter, QStringLiteral("耀耀直播"));
    painter.setFont(pixelFont(36, false));
    painter.drawText(
        QRect(0, 540, kSplashPx.width(), 60), Qt::AlignCenter, QStringLiteral("stand-in splash"));
    return image;
}

// A drawn person: hair, face and shoulders on a colour of the key's own.
QImage face(const QByteArray &digest)
{
    QImage image = canvas(QSize(kSidePx, kSidePx));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales a byte from 0-255 to a hue from 0 to 359: 128 gives 128 * 359 / 255 = 180. The cast
    // to uchar matters, as a plain char may be negative and give an invalid hue.
    const int hue = uchar(digest.at(0)) * 359 / 255;
    QLinearGradient back(0, 0, 0, kSidePx);
    back.setColorAt(0, QColor::fromHsv(hue, 70, 245));
    back.setColorAt(1, QColor::fromHsv(hue, 120, 215));
    p.fillRect(image.rect(), back);
    // Hue and brightness of the skin are fixed and only its saturation varies, from 60 to 99. The
    // hair varies in hue from 0 to 39 and in brightness from 60 to 119, so it stays darker than
    // the skin.
    const QColor skin = QColor::fromHsv(25, 60 + uchar(digest.at(1)) % 40, 245);
    const QColor hair
        = QColor::fromHsv(uchar(digest.at(2)) % 40, 120, 60 + uchar(digest.at(3)) % 60);
    // The shirt takes the hue opposite the background so that it stands out: a background of 200
    // gives 380 % 360 = 20.
    const QColor shirt = QColor::fromHsv((hue + 180) % 360, 140, 200);
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    // The parts are painted from back to front, so their order matters: shoulders, neck, hair, the
    // face over the hair, then the fringe over the face. This ellipse reaches down to 212 on a
    // canvas of 160, so only its top shows, as shoulders.
    p.drawEllipse(QRectF(22, 112, 116, 100));
    p.setBrush(skin);
    p.drawRoundedRect(QRectF(68, 92, 24, 26), 8, 8);
    p.setBrush(hair);
    p.drawEllipse(QRectF(40, 26, 80, 80));
    p.setBrush(skin);
    // The face is narrower than the hair behind it, 68 against 80, which leaves a rim of hair at
    // the sides.
    p.drawEllipse(QRectF(46, 40, 68, 70));
    p.setBrush(hair);
    QPainterPath fringe;
    // One curve goes over the top of the forehead and the other comes back lower down, so the area
    // between them is a crescent.
    fringe.moveTo(44, 66);
    fringe.cubicTo(52, 30, 108, 30, 116, 66);
    fringe.cubicTo(100, 50, 70, 48, 44, 66);
    p.drawPath(fringe);
    p.setBrush(QColor(60, 40, 30));
    p.drawEllipse(QPointF(67, 76), 4, 4.5);
    p.drawEllipse(QPointF(93, 76), 4, 4.5);
    p.setBrush(QColor(255, 120, 120, 90));
    p.drawEllipse(QPointF(60, 88), 6, 3.5);
    p.drawEllipse(QPointF(100, 88), 6, 3.5);
    QPen mouth(QColor(190, 80, 70), 2.5);
    mouth.setCapStyle(Qt::RoundCap);
    p.setPen(mouth);
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock. From 200 the arc
    // runs 140 degrees to 340, through the bottom at 270, which makes a smile.
    p.drawArc(QRectF(72, 84, 16, 12), 200 * 16, 140 * 16);
    return image;
}

// A level badge: a pill in the tier's colour with a star and the level.
QImage levelBadge(const QString &key)
{
    // The level is read from the file name: "level/27.png" gives 27, and a name that is not a
    // number gives 0.
    const int level = QFileInfo(key).baseName().toInt();
    static const QColor tiers[] = { QColor("#5AC8FA"), QColor("#4CD964"), QColor("#FFCC00"),
        QColor("#FF9500"), QColor("#FF2D55"), QColor("#AF52DE") };
    // Ten levels share a colour: 27 / 10 = 2 picks the third. The clamp keeps levels of 60 and
    // above on the last colour and negative ones on the first.
    const QColor tier = tiers[std::clamp(level / 10, 0, 5)];
    QImage image = canvas(kLevelPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, kLevelPx.height());
    fill.setColorAt(0, tier.lighter(125));
    fill.setColorAt(1, tier);
    QPainterPath pill;
    // The half-pixel inset leaves room for the outline, and the radius of 15.5 is half the height
    // of 31, so the ends are full half circles.
    pill.addRoundedRect(QRectF(0.5, 0.5, kLevelPx.width() - 1, kLevelPx.height() - 1), 15.5, 15.5);
    p.fillPath(pill, fill);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawPath(pill);
    QPainterPath star;
    const QPointF c(16, 16);
    // Ten points, 36 degrees apart, alternate between the outer radius 10 and the inner 4.3. As y
    // grows downwards, -90 degrees is the top, so the first point is (16, 6).
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? 10 : 4.3;
        const qreal angle = (-90 + i * 36) * std::numbers::pi / 180;
        const QPointF point = c + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    p.fillPath(star, Qt::white);
    p.setFont(pixelFont(20, true));
    p.setPen(Qt::white);
    // The number's box runs from 28 to 68; the star ends at about 25.5, so the two do not overlap.
    p.drawText(QRect(28, 0, kLevelPx.width() - 32, kLevelPx.height()), Qt::AlignCenter,
        QString::number(level));
    return image;
}

// A banner: a gradient, soft circles and a headline.
QImage banner(const QString &key, const QByteArray &digest)
{
    // Names count from 1: "banner/2.jpg" gives index 1 and "banner/4.jpg" wraps to 0. A name that
    // is not a number reads as 0, and the lower bound keeps it from becoming -1 and reading before
    // the array.
    const int index = std::max(0, QFileInfo(key).baseName().toInt() - 1) % 3;
    // The index shifts the hue by 100 as well, with the modulo bringing it back into range: 359 +
    // 200 = 559 becomes 199.
    const int hue = (uchar(digest.at(0)) * 359 / 255 + index * 100) % 360;
    QImage image = canvas(kBannerPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, kBannerPx.width(), kBannerPx.height());
    back.setColorAt(0, QColor::fromHsv(hue, 160, 250));
    back.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 210));
    p.fillRect(image.rect(), back);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor(255, 255, 255, 30 + i * 8));
        // The circles use digest bytes 4 to 8 for the radius, 40 to 119, and 9 to 13 for the
        // height. The digest has 16 bytes, so more than seven circles would read past its end.
        const qreal r = 40 + uchar(digest.at(4 + i)) % 80;
        p.drawEllipse(QPointF(420 + i * 70, 40 + uchar(digest.at(9 + i)) % 220), r, r);
    }
    p.setFont(pixelFont(54, true));
    p.setPen(QColor(0, 0, 0, 50));
    const QRect title(48, 90, 600, 80);
    // The faint dark copy, 3 pixels down and to the right, is a shadow and has to be painted
    // before the white title.
    p.drawText(title.translated(3, 3), Qt::AlignLeft | Qt::AlignVCenter,
        QString::fromUtf8(kBannerTitles[index]));
    p.setPen(Qt::white);
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kBannerTitles[index]));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(48, 190, 170, 52), 26, 26);
    p.setFont(pixelFont(26, true));
    // The button's text takes the banner's own hue, so it matches the background.
    p.setPen(QColor::fromHsv(hue, 200, 220));
    p.drawText(QRect(48, 190, 170, 52), Qt::AlignCenter, QStringLiteral("立即参与"));
    return image;
}

// Anything else (gifts, shares): a tile with its key's name.
QImage labelled(const QString &key, const QByteArray &digest)
{
    const QColor background = QColor::fromHsv(uchar(digest.at(0)) * 359 / 255, 120, 220);
    QImage image(kSidePx, kSidePx, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(background.darker(140));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(kSidePx / 4, kSidePx / 8, kSidePx / 2, kSidePx / 2));
    painter.setFont(pixelFont(kLabelPx, false));
    painter.setPen(Qt::white);
    // The text box starts at 160 * 5 / 8 = 100, just where the circle above it ends (20 + 80).
    // Wrapping anywhere is needed because a key's name may have no spaces.
    painter.drawText(QRect(4, kSidePx * 5 / 8, kSidePx - 8, kSidePx * 3 / 8),
        Qt::AlignCenter | Qt::TextWrapAnywhere, QFileInfo(key).baseName());
    return image;
}

// A gift the catalogue does not know: a box under a ribbon in the key's colour.
QImage giftPicture(const QByteArray &digest)
{
    QImage image = canvas(QSize(kSidePx, kSidePx));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor box = QColor::fromHsv(uchar(digest.at(0)) * 359 / 255, 170, 235);
    p.setPen(Qt::NoPen);
    p.setBrush(box);
    p.drawRoundedRect(QRectF(30, 70, 100, 70), 8, 8);
    p.setBrush(box.lighter(120));
    p.drawRoundedRect(QRectF(22, 50, 116, 24), 6, 6);
    // The ribbon comes after box and lid, as it lies over both. Its band is centred on x = 80,
    // where the two loops of the bow meet.
    p.setBrush(QColor("#FFD23F"));
    p.drawRect(QRectF(72, 50, 16, 90));
    p.drawEllipse(QRectF(44, 24, 36, 30));
    p.drawEllipse(QRectF(80, 24, 36, 30));
    return image;
}

// The frames of a picture that hops and settles, for an animated key.
QList<QImage> hopping(const QImage &picture)
{
    QList<QImage> frames;
    for (int i = 0; i < 6; ++i) {
        // For a height of 160 the six lifts are 0, 8, 16, 24, 16 and 8 pixels. The last frame
        // leads back to the first without a jump. The canvas does not grow, so what rises above
        // its top edge is cut off.
        const qreal lift = (i < 3 ? i / 2.0 : (6 - i) / 2.0) * picture.height() / 10;
        QImage frame = canvas(picture.size());
        QPainter p(&frame);
        p.drawImage(QPointF(0, -lift), picture);
        frames << frame;
    }
    return frames;
}

// The picture drawn for a catalogue key (a gift, an emotion, an activity, a
// vehicle), if there is one.
QImage drawnPicture(const QString &picturesDir, const QString &key)
{
    // The pattern also protects the path built below: the folder is one of five words and the name
    // holds no dot or slash, so a key cannot point outside the pictures folder.
    static const QRegularExpression catalogueKey(QStringLiteral(
        "^(gift|emotion|activity|vehicle|motoring)/([A-Za-z0-9_-]{1,64})\\.(png|gif)$"));
    const QRegularExpressionMatch match = catalogueKey.match(key);
    if (picturesDir.isEmpty() || !match.hasMatch())
        return {};
    // The file read is a PNG for both suffixes: "gift/rose.gif" opens gift/rose.png, and the
    // caller makes the animation from it. A missing file gives a null image, which the caller
    // takes as a sign to draw one itself.
    return QImage(
        QStringLiteral("%1/%2/%3.png").arg(picturesDir, match.captured(1), match.captured(2)));
}

// A vehicle: a side view of a sports car in the key's colour, on a
// transparent 240 x 150 canvas (the banner's car box is 120 x 75 points).
QImage carPicture(const QByteArray &digest)
{
    QImage image = canvas(QSize(240, 150));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = QColor::fromHsv(uchar(digest.at(0)) * 359 / 255, 200, 235);
    QPainterPath shape;
    // The outline runs from the rear over the roof to the front; closing it draws the flat
    // underside at y = 104.
    shape.moveTo(12, 104);
    shape.cubicTo(10, 84, 26, 76, 60, 72);
    shape.cubicTo(80, 46, 110, 40, 146, 44);
    shape.cubicTo(172, 48, 188, 64, 204, 72);
    shape.cubicTo(226, 76, 232, 88, 230, 104);
    shape.closeSubpath();
    QLinearGradient paint(0, 40, 0, 110);
    paint.setColorAt(0, body.lighter(135));
    paint.setColorAt(1, body.darker(125));
    p.fillPath(shape, paint);
    QPainterPath glass;
    glass.moveTo(76, 72);
    glass.cubicTo(92, 54, 112, 50, 140, 52);
    glass.lineTo(176, 72);
    glass.closeSubpath();
    p.fillPath(glass, QColor(190, 225, 255, 230));
    p.setPen(Qt::NoPen);
    // Both wheels are centred at y = 106, close to the underside, and painted after the body so
    // that they cover its lower edge.
    for (const qreal x : { 62.0, 184.0 }) {
        p.setBrush(QColor(30, 30, 34));
        p.drawEllipse(QPointF(x, 106), 22, 22);
        p.setBrush(QColor(200, 200, 210));
        p.drawEllipse(QPointF(x, 106), 10, 10);
    }
    p.setBrush(QColor("#FFE27A"));
    // The headlight sits at the right end, so the car faces right.
    p.drawEllipse(QRectF(214, 82, 12, 8));
    return image;
}

// GIF89a bytes of frames on a 6x6x6 colour cube (index 216 transparent),
// each pixel its own LZW code with a clear code before the table grows past
// 9 bits: large, but simple and readable by any decoder.
QByteArray gifOf(const QList<QImage> &frames, int delayCs)
{
    // The first frame sets the size for all: the list must not be empty, and the other frames must
    // be at least as large, because the pixel loops read by this size.
    const QSize size = frames.first().size();
    QByteArray out("GIF89a");
    // GIF stores 16-bit numbers with the low byte first: 240 goes out as F0 00.
    auto u16 = [&out](int v) { out.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    u16(size.width());
    u16(size.height());
    out.append(char(0xF7)).append('\0').append('\0'); // global table of 256 entries
    for (int i = 0; i < 256; ++i) {
        // Each channel has six steps of 51, with red in the 36s, green in the 6s and blue in the
        // units. Entry 100 has the steps 2, 4 and 4, so its colour is 102, 204, 204. Entries from
        // 216 on are filled with black to complete the 256.
        const int r = i < 216 ? (i / 36) * 51 : 0, g = i < 216 ? (i / 6 % 6) * 51 : 0,
                  b = i < 216 ? (i % 6) * 51 : 0;
        out.append(char(r)).append(char(g)).append(char(b));
    }
    // The length is given because the block contains zero bytes, at which a plain C string would
    // end.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever
    for (const QImage &frame : frames) {
        // The canvases are premultiplied; this format gives back the true colour of
        // half-transparent pixels, which the palette look-up needs.
        const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
        // Without clearing, a hopping picture's earlier positions would show through the
        // transparent pixels of the next frame.
        out.append("\x21\xF9\x04\x09", 4); // restore to background, transparent index
        u16(delayCs);
        out.append(char(216)).append('\0');
        out.append(char(0x2C));
        u16(0), u16(0), u16(size.width()), u16(size.height());
        out.append('\0');
        // A minimum code size of 8 makes 256 the clear code and 257 the end code, and lets codes
        // start at 9 bits.
        out.append(char(8));
        QByteArray codes;
        quint32 bits = 0;
        int bitCount = 0;
        auto put = [&](int code) {
            // Codes are packed from the lowest bit up, and at most 7 bits wait between calls. The
            // first code, 256, emits a 00 byte and leaves one set bit; a following 216 makes 216 *
            // 2 + 1 = 433, which emits B1 and leaves two bits.
            bits |= quint32(code) << bitCount;
            bitCount += 9;
            while (bitCount >= 8) {
                codes.append(char(bits & 0xff));
                bits >>= 8;
                bitCount -= 8;
            }
        };
        int sinceClear = 0;
        put(256);
        for (int y = 0; y < size.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const QRgb c = line[x];
                // GIF pixels are either opaque or transparent, so alpha is split at 128. Adding 25
                // rounds a channel to the nearest step: 100 gives 125 / 51 = 2, shown as 102, and
                // 255 gives 5.
                const int index = qAlpha(c) < 128
                    ? 216
                    : (qRed(c) + 25) / 51 * 36 + (qGreen(c) + 25) / 51 * 6 + (qBlue(c) + 25) / 51;
                put(index);
                // A decoder adds a table entry for each code after the first, starting at 258.
                // After 254 codes it has reached 510, so clearing here keeps it from moving on to
                // 10-bit codes, which put() does not write.
                if (++sinceClear == 254) {
                    put(256);
                    sinceClear = 0;
                }
            }
        }
        put(257);
        // The end code rarely finishes on a byte boundary, so the remaining bits go out in a last,
        // partly filled byte.
        if (bitCount > 0)
            codes.append(char(bits & 0xff));
        // Each block is preceded by its length in one byte, hence the limit of 255: 600 bytes go
        // out as 255, 255 and 90. The zero byte after the loop ends the frame's data.
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            out.append(char(block.size())).append(block);
        }
        out.append('\0');
    }
    out.append(char(0x3B));
    return out;
}
// An emotion: a round face whose eyes and mouth follow the key; lift turns
// the mouth from a smile to an open laugh (the animated one's frames).
QImage emotionFace(const QByteArray &digest, qreal lift = 0)
{
    constexpr int side = 96;
    QImage image = canvas(QSize(side, side));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#E0A000"), 3));
    p.setBrush(QColor::fromHsv(40 + uchar(digest.at(0)) % 20, 200, 255));
    p.drawEllipse(QRectF(6, 6, side - 12, side - 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#5A3A10"));
    // The eyes are 8 to 13 wide and centred on 30 and 66, equally far from the middle at 48. Both
    // take their height from the same digest byte, so they match.
    const qreal eye = 8 + uchar(digest.at(1)) % 6;
    p.drawEllipse(QRectF(30 - eye / 2, 34, eye, eye + uchar(digest.at(2)) % 6));
    p.drawEllipse(QRectF(66 - eye / 2, 34, eye, eye + uchar(digest.at(2)) % 6));
    // The opening is 6 to 19 at rest, and a lift of 1 adds 18.
    const qreal open = 6 + (uchar(digest.at(3)) % 14) + lift * 18;
    p.setBrush(QColor("#C0392B"));
    // Only the lower half of the ellipse is drawn. Its centre stays at y = 55 for any opening, so
    // the upper edge of the mouth keeps still while the lower one drops: an opening of 10 reaches
    // down to 65.
    p.drawChord(QRectF(28, 50 - open / 2, 40, 10 + open), 180 * 16, 180 * 16);
    return image;
}

} // namespace

QByteArray StandinImageMaker::pngForKey(const QString &key, const QString &picturesDir)
{
    // Splash keys are answered before the catalogue is looked at, and they ignore the suffix.
    if (key.startsWith(QLatin1String("splash/")))
        return encode(splash());
    const bool animated = key.endsWith(QLatin1String(".gif"));
    // The GIF delay counts hundredths of a second, so six frames of 8 make one hop last about half
    // a second.
    if (const QImage drawn = drawnPicture(picturesDir, key); !drawn.isNull())
        return animated ? gifOf(hopping(drawn), 8) : encode(drawn);
    // The whole key is hashed, suffix included, so the .png and .gif forms of one name may differ
    // in colour when they are drawn here.
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5);
    if (key.startsWith(QLatin1String("face/")) || key.startsWith(QLatin1String("head/")))
        return encode(face(digest));
    if (key.startsWith(QLatin1String("level/")))
        return encode(levelBadge(key));
    if (key.startsWith(QLatin1String("banner/")))
        return encode(banner(key, digest));
    if (key.startsWith(QLatin1String("gift/")))
        return animated ? gifOf(hopping(giftPicture(digest)), 8) : encode(giftPicture(digest));
    if (key.startsWith(QLatin1String("vehicle/")) || key.startsWith(QLatin1String("motoring/")))
        return encode(carPicture(digest));
    // The animated case must come before the plain emotion test below, which would match these
    // keys too. Three frames of 20 open the mouth in steps and repeat after 0.6 seconds.
    if (key.startsWith(QLatin1String("emotion/")) && animated)
        return gifOf(
            { emotionFace(digest, 0), emotionFace(digest, 0.5), emotionFace(digest, 1) }, 20);
    if (key.startsWith(QLatin1String("emotion/")))
        return encode(emotionFace(digest));
    // A key that matches no folder still gets a picture, so the caller needs no case for an
    // unknown one.
    return encode(labelled(key, digest));
}
