// A picture of the client drawn in code. Each Pictures*.cpp file registers its
// own set, so areas add pictures without touching a shared list.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

namespace resgen
{

struct Picture {
    const char *name;
    QSizeF sizePt;
    std::function<void(QPainter &, const QRectF &)> draw;
};

std::vector<Picture> &registry();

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

} // namespace resgen
