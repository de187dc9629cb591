#pragma once

#include "View.h"

#include <QString>

#include <vector>

class QTextDocument;

namespace ui
{

// Draws a page's laid-out document and answers where its links are. The
// document belongs to the web view, which clears it here before it goes.
class WebContentView : public View
{
public:
    struct Link {
        QString href; // as written in the page
        QRectF rect; // in this view's coordinates
    };

    using View::View;

    void setDocument(QTextDocument *document);
    QTextDocument *document() const { return m_document; }

    // The href of the link under a point, or empty.
    QString linkAt(const QPointF &point) const;
    std::vector<Link> links() const;

    void draw(QPainter &painter, const QRectF &rect) override;

private:
    QTextDocument *m_document = nullptr;
};

} // namespace ui
