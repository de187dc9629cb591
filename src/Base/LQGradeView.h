#pragma once

#include "View.h"

#include <QStringList>

// An older level badge: "LV.<level>" followed by crowns (16 levels each),
// diamonds (4 each) and stars for the rest.
class LQGradeView : public ui::View
{
public:
    explicit LQGradeView(const QRectF &frame = {});

    qint64 level() const { return m_level; }
    void setLevel(qint64 level);
    // The names of the pictures after the label, in order.
    QStringList iconNames() const;

private:
    qint64 m_level = 0;
};
