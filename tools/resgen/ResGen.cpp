// Draws the client's pictures from shapes, gradients and font glyphs, at
// scale 2 ("name@2x.png"), into the folder given on the command line.

#include "Picture.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainterPath>

#include <cstdio>

namespace resgen
{

std::vector<Picture> &registry()
{
    static std::vector<Picture> pictures;
    return pictures;
}

void glyph(QPainter &p, const QRectF &r, const QString &text, const QColor &color, qreal sizePt,
    const char *family)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(int(sizePt));
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

void roundedFill(QPainter &p, const QRectF &r, qreal radius, const QBrush &brush)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, brush);
}

} // namespace resgen

namespace
{

constexpr qreal kScale = 2;

bool writePicture(const QDir &dir, const resgen::Picture &picture)
{
    QImage image((picture.sizePt * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(kScale, kScale);
    picture.draw(painter, QRectF(QPointF(0, 0), picture.sizePt));
    painter.end();
    return image.save(dir.filePath(QString::fromLatin1(picture.name) + QStringLiteral("@2x.png")));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: lq-resgen <images folder>\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "lq-resgen: cannot create %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const resgen::Picture &picture : resgen::registry()) {
        if (!writePicture(dir, picture)) {
            std::fprintf(stderr, "lq-resgen: cannot write %s\n", picture.name);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
