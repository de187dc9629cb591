#pragma once

#include "View.h"

#include <QString>

namespace ui
{

// The header or footer a table shows for a section title when its delegate
// gives no view of its own.
class TableSectionTitleView : public View
{
public:
    TableSectionTitleView(const QString &title, bool grouped);

    const QString &title() const { return m_title; }
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    QString m_title;
    bool m_grouped;
};

} // namespace ui
