#pragma once

#include "View.h"

namespace ui
{
class Button;
class Label;
} // namespace ui

// The panel that replaces an end screen when the service ended the live:
// the service's message and a close button. The end screen keeps one and
// fills it each time.
class LQVideoOfficialEndView : public ui::View
{
public:
    static constexpr qreal kLineSpacing = 5;

    explicit LQVideoOfficialEndView(const QRectF &frame = {});

    // The message as text with the panel's line spacing.
    void setMessage(const QString &message);

    ui::Label *contentLabel = nullptr;
    ui::Button *closeBtn = nullptr;
    ui::Label *titleLabel = nullptr;

    void layoutSubviews() override;
};
