#pragma once

#include "IndexPath.h"

#include <QRectF>
#include <QString>

namespace ui
{

// Where a layout puts one item, header or footer of a collection.
struct CollectionViewLayoutAttributes {
    enum class Category { Cell, SupplementaryView };
    static inline const QString kSectionHeader = QStringLiteral("header");
    static inline const QString kSectionFooter = QStringLiteral("footer");

    IndexPath indexPath;
    Category category = Category::Cell;
    QString kind; // for supplementary views: kSectionHeader or kSectionFooter
    QRectF frame;
    qreal alpha = 1;
    int zIndex = 0;
};

} // namespace ui
