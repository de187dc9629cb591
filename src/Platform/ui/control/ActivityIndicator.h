#pragma once

#include "RunLoop.h"
#include "View.h"

namespace ui
{

// The spinning wheel of twelve spokes; turns one spoke a step on the run
// loop's clock while animating.
class ActivityIndicator : public View
{
public:
    enum class Style { WhiteLarge, White, Gray };

    explicit ActivityIndicator(Style style = Style::White);

    Style style() const { return m_style; }
    void setStyle(Style style);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer.active(); }
    int step() const { return m_step; }

    QSizeF sizeThatFits(const QSizeF &) const override;

protected:
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    Style m_style;
    QColor m_color;
    bool m_hidesWhenStopped = true;
    int m_step = 0;
    platform::TimerHandle m_timer;
};

} // namespace ui
