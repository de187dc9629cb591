// A picture of the client drawn in code. Each Pictures*.cpp file registers its
// own set, so areas add pictures without touching a shared list.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace resgen
{

struct Picture {
    const char *name;
    QSizeF sizePt;
    std::function<void(QPainter &, const QRectF &)> draw;
};

std::vector<Picture> &registry();

// A picture of the stand-in service's image server, named by its image key
// without the extension ("gift/101"): the catalogue's gifts and emotions.
struct ServicePicture {
    QString key;
    QSizeF sizePt;
    std::function<void(QPainter &, const QRectF &)> draw;
};

std::vector<ServicePicture> &serviceRegistry();

struct ServicePictureSet {
    explicit ServicePictureSet(std::vector<ServicePicture> pictures)
    {
        serviceRegistry().insert(serviceRegistry().end(), std::make_move_iterator(pictures.begin()),
            std::make_move_iterator(pictures.end()));
    }
};

struct PictureSet {
    PictureSet(std::initializer_list<Picture> pictures)
    {
        registry().insert(registry().end(), pictures);
    }
};

// Shared strokes.
void glyph(QPainter &p, const QRectF &r, const QString &text, const QColor &color, qreal sizePt,
    const char *family = "Noto Sans CJK SC");
void roundedFill(QPainter &p, const QRectF &r, qreal radius, const QBrush &brush);
// A pen with round caps and joins, for line icons.
QPen roundPen(const QColor &color, qreal width);

} // namespace resgen
