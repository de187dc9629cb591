#pragma once

#include "View.h"

#include <QFont>

#include <functional>

// A small button of the navigation bar: either the white back arrow or a
// white text. Its touch area grows to 44 points when it is smaller, so the
// 21-point arrow is easy to hit.
class LQNavigationBarButton : public ui::View {
public:
    enum class Kind { BackArrow, Text };

    static constexpr qreal kMinimumTouchSide = 44;

    static std::shared_ptr<LQNavigationBarButton> backArrow(const QRectF &frame, qreal imageLeftInset);
    static std::shared_ptr<LQNavigationBarButton> text(const QString &title, const QFont &font,
                                                       const QColor &color);

    explicit LQNavigationBarButton(Kind kind, const QRectF &frame = {});

    Kind kind() const { return m_kind; }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Runs on a touch-up inside.
    void setAction(std::function<void(LQNavigationBarButton &)> action) { m_action = std::move(action); }

    bool pointInside(const QPointF &point, const ui::Event *event) const override;
    QSizeF sizeThatFits(const QSizeF &size) const override;
    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;
    void touchesEnded(const ui::TouchSet &touches, const ui::Event &event) override;
    void touchesCancelled(const ui::TouchSet &touches, const ui::Event &event) override;
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    Kind m_kind;
    QString m_title;
    QFont m_font;
    QColor m_color = Qt::white;
    qreal m_imageLeftInset = 0;
    bool m_enabled = true;
    bool m_pressed = false;
    std::function<void(LQNavigationBarButton &)> m_action;
};
