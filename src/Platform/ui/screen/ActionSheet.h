#pragma once

#include "ButtonDialog.h"

namespace ui
{

// A choice of actions rising from the bottom of the window: an optional
// title and the buttons in the order they were added, the destructive one in
// red, the cancel button apart at the bottom. Indexes are the order of
// adding. A tap on the dimmed background counts as cancel when there is one.
class ActionSheet : public ButtonDialog<ActionSheet>
{
public:
    static constexpr qreal kRowHeight = 57;
    static constexpr qreal kMargin = 8;

    explicit ActionSheet(const QString &title = {});

    QString title() const { return m_title; }
    void setCancelButtonIndex(int index) { m_cancelIndex = index; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    void setDestructiveButtonIndex(int index) { m_destructiveIndex = index; }

    QRectF buttonRect(int index) const;

    void draw(QPainter &painter, const QRectF &rect) override;

private:
    struct Layout {
        QRectF mainGroup;
        QRectF titleRect;
        QRectF cancelGroup;
        std::vector<QRectF> buttons;
    };
    Layout computeLayout() const;
    void tapped(const QPointF &point) override;

    QString m_title;
    int m_destructiveIndex = -1;
};

} // namespace ui
