#pragma once

#include "Control.h"

namespace ui
{

// A row of dots, one per page, the current one highlighted; a tap on either
// side of the current dot moves one page that way and sends ValueChanged.
class PageControl : public Control
{
public:
    explicit PageControl(const QRectF &frame = {});

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    QColor pageIndicatorTintColor() const { return m_dotColor; }
    void setPageIndicatorTintColor(const QColor &color);
    QColor currentPageIndicatorTintColor() const { return m_currentDotColor; }
    void setCurrentPageIndicatorTintColor(const QColor &color);

    static QSizeF sizeForNumberOfPages(int pages);
    QSizeF sizeThatFits(const QSizeF &) const override { return sizeForNumberOfPages(m_pages); }

protected:
    void draw(QPainter &painter, const QRectF &rect) override;
    void endTracking(const Touch &touch, bool inside) override;

private:
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    QColor m_dotColor { 255, 255, 255, 80 };
    QColor m_currentDotColor { Qt::white };
};

} // namespace ui
