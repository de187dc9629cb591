#pragma once

#include "Image.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QVariant>

#include <memory>
#include <optional>

namespace ui
{

// A picture inside text. bounds.y is measured up from the baseline (a
// negative y lets the picture hang below it); an empty size takes the
// picture's own.
struct TextAttachment {
    Image image;
    QRectF bounds;
};

struct TextShadow {
    QColor color = QColor(0, 0, 0, 85);
    QPointF offset { 0, -3 };
    qreal blurRadius = 0;
    bool operator==(const TextShadow &) const = default;
};

// The attributes of a run of text; unset ones take the label's defaults.
struct TextAttributes {
    std::optional<QFont> font;
    std::optional<QColor> foregroundColor;
    std::optional<QColor> backgroundColor;
    std::optional<bool> underline;
    std::optional<bool> strikethrough;
    std::optional<QColor> strokeColor;
    std::optional<qreal> strokeWidth;
    std::optional<TextShadow> shadow;
    std::optional<qreal> kern;
    std::optional<qreal> lineSpacing;
    std::optional<qreal> maximumLineHeight;
    std::optional<Qt::Alignment> alignment;
    std::optional<QVariant> link;
    std::shared_ptr<const TextAttachment> attachment;

    // Sets what other sets; keeps the rest.
    void merge(const TextAttributes &other);
    bool operator==(const TextAttributes &other) const;
};

} // namespace ui
