// Draws the client's pictures from shapes, gradients and font glyphs, at
// scale 2 ("name@2x.png"), into the folder given on the command line; given a
// second folder, the stand-in service's pictures too ("<key>.png", at scale 2).

#include "Picture.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainterPath>

#include <cstdio>

namespace resgen
{

// The list is created at the first call, so static objects in other source files can add to it
// before main, whatever order they are initialised in. A plain global could still be unconstructed
// then.
std::vector<Picture> &registry()
{
    static std::vector<Picture> pictures;
    return pictures;
}

// Kept apart from the client's pictures because main writes these only when a second folder is
// given.
std::vector<ServicePicture> &serviceRegistry()
{
    static std::vector<ServicePicture> pictures;
    return pictures;
}

void glyph(QPainter &p, const QRectF &r, const QString &text, const QColor &color, qreal sizePt,
    const char *family)
{
    QFont font(QString::fromLatin1(family));
    // The painter is already scaled, so one font pixel is one point of the picture: size 9 comes
    // out 18 pixels high. The fraction is cut off, and the size must be at least 1, since Qt
    // refuses a pixel size of zero.
    font.setPixelSize(int(sizePt));
    font.setBold(true);
    p.setFont(font);
    // The font and pen stay set afterwards, so a caller that goes on drawing shapes must choose
    // its pen again.
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

QPen roundPen(const QColor &color, qreal width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void roundedFill(QPainter &p, const QRectF &r, qreal radius, const QBrush &brush)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    // fillPath takes the brush directly and draws no outline, so the painter's current pen and
    // brush neither matter nor change.
    p.fillPath(path, brush);
}

} // namespace resgen

namespace
{

constexpr qreal kScale = 2;

using Draw = std::function<void(QPainter &, const QRectF &)>;

bool writePicture(const QString &path, const QSizeF &sizePt, const Draw &draw)
{
    QImage image((sizePt * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this the parts left undrawn would show
    // garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // From here on drawing is in points: a 45 by 34 picture fills an image of 90 by 68 pixels.
    painter.scale(kScale, kScale);
    draw(painter, QRectF(QPointF(0, 0), sizePt));
    // The painter must let go of the image before it is saved.
    painter.end();
    // A name may contain folders, so the file's own folder is made first; if that fails, nothing
    // is saved. The format follows from the file's suffix.
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path);
}

bool makeFolder(const char *path)
{
    if (QDir().mkpath(QString::fromLocal8Bit(path)))
        return true;
    std::fprintf(stderr, "lq-resgen: cannot create %s\n", path);
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen lets the tool run on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A first argument with a leading dash is taken for an option and gets the usage text, instead
    // of becoming a folder of that name.
    if (argc < 2 || argc > 3 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: lq-resgen <images folder> [<service pictures folder>]\n");
        return 2;
    }
    if (!makeFolder(argv[1]) || (argc == 3 && !makeFolder(argv[2])))
        return 1;
    int failures = 0;
    // A failed picture is reported and counted but does not stop the run, so one pass names all
    // that failed and the exit code is still 1.
    const auto write = [&failures](const QString &path, const QSizeF &sizePt, const Draw &draw) {
        if (!writePicture(path, sizePt, draw)) {
            std::fprintf(stderr, "lq-resgen: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    };
    const QDir images(QString::fromLocal8Bit(argv[1]));
    for (const resgen::Picture &picture : resgen::registry())
        write(images.filePath(QString::fromLatin1(picture.name) + QStringLiteral("@2x.png")),
            picture.sizePt, picture.draw);
    if (argc == 3) {
        const QDir service(QString::fromLocal8Bit(argv[2]));
        for (const resgen::ServicePicture &picture : resgen::serviceRegistry())
            write(service.filePath(picture.key + QStringLiteral(".png")), picture.sizePt,
                picture.draw);
    }
    return failures == 0 ? 0 : 1;
}
