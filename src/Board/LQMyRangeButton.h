#pragma once

#include "View.h"

#include <functional>

namespace ui
{
class Button;
class Label;
} // namespace ui

// The bar along the bottom of the pushed board pages: a title at the left,
// the user's rank with an arrow at the right; a tap anywhere reports once.
class LQMyRangeButton : public ui::View
{
public:
    LQMyRangeButton(const QRectF &frame, const QString &title, const QString &range);

    // A rank of "0" or "暂无" reads "我的排名" and "暂无" whatever the
    // title; an empty rank keeps the title and shows only the arrow.
    void setupTitle(const QString &title, const QString &range);

    const QString &title() const { return m_title; }
    const QString &range() const { return m_range; }
    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::Label &rangeLabel() const { return *m_rangeLabel; }
    ui::Button &button() const { return *m_button; }

    std::function<void()> clickHandler;

    // Slides the bar to its place along the bottom of a pushed page (below
    // the 64-point navigation area) in the given time.
    void slideIntoPlace(qreal durationSec);

    void layoutSubviews() override;

private:
    QString m_title;
    QString m_range;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_rangeLabel;
    std::shared_ptr<ui::Button> m_button;
};
