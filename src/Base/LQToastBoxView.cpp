#include "LQToastBoxView.h"

#include "LQBaseStyle.h"

#include <QPainter>

LQToastBoxView::LQToastBoxView(const QRectF &frame, const QString &text, const QFont &font)
    : View(frame)
    , m_text(text)
    , m_font(font)
{
    setBackgroundColor(LQBaseStyle::kToastBackground);
    setClipsToBounds(true);
    setUserInteractionEnabled(false);
}

void LQToastBoxView::draw(QPainter &painter, const QRectF &)
{
    painter.setFont(m_font);
    painter.setPen(Qt::white);
    painter.drawText(bounds(), Qt::AlignCenter, m_text);
}
