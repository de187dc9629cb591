#pragma once

#include "View.h"

#include <QFont>

#include <functional>

namespace ui
{

// The bar's own text button (title items and the default back button):
// text in the tint colour, with a back chevron when asked for.
class BarButtonView : public View
{
public:
    explicit BarButtonView(const QString &title, bool backChevron = false);

    QString title() const { return m_title; }
    bool hasBackChevron() const { return m_chevron; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void setFont(const QFont &font);

    QSizeF sizeThatFits(const QSizeF &size) const override;
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    QString m_title;
    QFont m_font;
    bool m_chevron = false;
    std::function<void()> m_action;
};

} // namespace ui
