// Draws the client's pictures from shapes, gradients and font glyphs, at
// scale 2 ("name@2x.png"), into the folder given on the command line.

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

constexpr qreal kScale = 2;

struct Picture {
    const char *name;
    QSizeF sizePt;
    std::function<void(QPainter &, const QRectF &)> draw;
};

void glyph(QPainter &p, const QRectF &r, const QString &text, const QColor &color, qreal sizePt,
           const char *family = "Noto Sans CJK SC")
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

const Picture kPictures[] = {
    // Centre button of the tab bar: a warm disc with a camera lens.
    {"tabImage", {60, 60}, [](QPainter &p, const QRectF &r) {
         QRadialGradient g(r.center() - QPointF(8, 8), r.width() * 0.7);
         g.setColorAt(0, QColor("#FFB347"));
         g.setColorAt(1, QColor("#FF6600"));
         p.setBrush(g);
         p.setPen(QPen(Qt::white, 3));
         p.drawEllipse(r.adjusted(2, 2, -2, -2));
         p.setBrush(Qt::white);
         p.setPen(Qt::NoPen);
         p.drawRoundedRect(QRectF(17, 22, 26, 18), 4, 4);
         p.setBrush(QColor("#FF6600"));
         p.drawEllipse(r.center() + QPointF(0, 1), 5.5, 5.5);
     }},
    // Placeholder of a picture that has not arrived.
    {"icon_vevozev_default", {100, 100}, [](QPainter &p, const QRectF &r) {
         p.fillRect(r, QColor("#E6E6E6"));
         p.setPen(Qt::NoPen);
         p.setBrush(QColor("#C8C8C8"));
         p.drawEllipse(QRectF(35, 22, 30, 30));
         p.drawRoundedRect(QRectF(22, 58, 56, 30), 15, 15);
     }},
    {"common_sex_background_pink", {30, 14}, [](QPainter &p, const QRectF &r) {
         roundedFill(p, r, 2, QColor("#FF7BAC"));
     }},
    {"common_sex_background_purple", {30, 14}, [](QPainter &p, const QRectF &r) {
         roundedFill(p, r, 2, QColor("#A98BFF"));
     }},
    {"common_iocn_sex_girl", {10, 10}, [](QPainter &p, const QRectF &r) {
         glyph(p, r, QStringLiteral("\u2640"), Qt::white, 10, "DejaVu Sans");
     }},
    {"common_iocn_sex_boy", {10, 10}, [](QPainter &p, const QRectF &r) {
         glyph(p, r, QStringLiteral("\u2642"), Qt::white, 10, "DejaVu Sans");
     }},
};

bool writePicture(const QDir &dir, const Picture &picture)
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: lq-resgen <images folder>\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "lq-resgen: cannot create %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const Picture &picture : kPictures) {
        if (!writePicture(dir, picture)) {
            std::fprintf(stderr, "lq-resgen: cannot write %s\n", picture.name);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
