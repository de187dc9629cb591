#pragma once

#include "View.h"

#include <QFont>

// The toast's box: its text drawn white and centred, one line per line break.
class LQToastBoxView : public ui::View
{
public:
    LQToastBoxView(const QRectF &frame, const QString &text, const QFont &font);

    QString text() const { return m_text; }
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    QString m_text;
    QFont m_font;
};
