#pragma once

#include "ButtonDialog.h"

namespace ui
{

// A modal alert over the whole window: title, message and buttons in a
// rounded box on a dimmed background that takes every touch. Buttons are
// counted as the platform counts them: the cancel button is 0 when there is
// one, the others follow in the order they were added. Two buttons stand
// side by side (cancel on the left), more stand in a column (cancel last).
class AlertView : public ButtonDialog<AlertView>
{
public:
    static constexpr qreal kBoxWidth = 270;
    static constexpr qreal kButtonHeight = 44;
    static constexpr qreal kCornerRadius = 13;

    AlertView(const QString &title, const QString &message, const QString &cancelTitle = {},
        const QStringList &otherTitles = {});

    QString title() const { return m_title; }
    QString message() const { return m_message; }

    // Where a button is, in this view's coordinates.
    QRectF buttonRect(int index) const;
    QRectF boxRect() const;

    void layoutSubviews() override;
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    struct Layout {
        QRectF box;
        QRectF titleRect;
        QRectF messageRect;
        std::vector<QRectF> buttons; // by index
    };
    Layout computeLayout() const;
    void tapped(const QPointF &point) override;

    QString m_title;
    QString m_message;
};

} // namespace ui
