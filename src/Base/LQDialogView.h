#pragma once

#include "RunLoop.h"
#include "View.h"

// The toast: a dark rounded box with a short white text on top of the
// application's first window, taken away after 1.5 s. Each toast keeps its
// own full time: a new toast replaces the box and the pending removal, so an
// earlier toast's timer never takes a later one away early.
class LQDialogView
{
public:
    static constexpr qint64 kDisplayMs = 1500;
    static constexpr qreal kKeyboardClearance = 350;
    static constexpr qreal kCentreHeightRatio = 0.55;
    static constexpr qreal kHorizontalPadding = 40;
    static constexpr qreal kVerticalPadding = 20;
    static constexpr qreal kCornerRadius = 10;
    static constexpr int kFontSize = 14;

    static LQDialogView *shareDialog();
    static void showDialog(const QString &text);
    static void showDialog(const QString &text, bool autoDismiss);
    static void dismissDialog();

    // The box currently shown (held by its window: process-wide objects hold
    // no views, which must go before the application object).
    ui::View *mDialogView() const { return m_box.lock().get(); }
    // The box's frame for a text on a screen of the given size.
    static QRectF boxFrame(const QString &text, const QSizeF &screen);

    void show(const QString &text, bool autoDismiss);
    void dismiss();

private:
    LQDialogView() = default;

    std::weak_ptr<ui::View> m_box;
    platform::TimerHandle m_removal;
};
