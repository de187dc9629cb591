#pragma once

#include "View.h"

#include <functional>

namespace ui {

// A choice of actions rising from the bottom of the window: an optional
// title and the buttons in the order they were added, the destructive one in
// red, the cancel button apart at the bottom. Indexes are the order of
// adding. A tap on the dimmed background counts as cancel when there is one.
class ActionSheet : public View {
public:
    using ClickHandler = std::function<void(ActionSheet &, int buttonIndex)>;

    static constexpr qreal kRowHeight = 57;
    static constexpr qreal kMargin = 8;

    explicit ActionSheet(const QString &title = {});

    QString title() const { return m_title; }
    int addButtonWithTitle(const QString &title);
    int numberOfButtons() const { return int(m_buttons.size()); }
    QString buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int index) { m_cancelIndex = index; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    void setDestructiveButtonIndex(int index) { m_destructiveIndex = index; }
    void setClickHandler(ClickHandler handler) { m_onClick = std::move(handler); }

    // Shows over the overlay window; false when there is no window.
    bool show();
    bool isVisible() const { return superview() != nullptr; }
    void dismissWithClickedButtonIndex(int index);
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
    void tapped(const QPointF &point);

    QString m_title;
    QStringList m_buttons;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;
    ClickHandler m_onClick;
};

} // namespace ui
