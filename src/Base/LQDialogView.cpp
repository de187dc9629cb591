/*
 * Shows one short message at a time over the application's window. The static calls go to a single
 * shared object, which measures the text, places the box and, if asked, schedules its removal.
 */
#include "LQDialogView.h"

#include "Font.h"
#include "LQToastBoxView.h"
#include "OverlayHost.h"
#include "Screen.h"
#include "Window.h"

#include <QFontMetricsF>

#include <cmath>

namespace
{
QFont toastFont()
{
    return ui::Font::bold(LQDialogView::kFontSize);
}
} // namespace

LQDialogView *LQDialogView::shareDialog()
{
    static LQDialogView instance;
    return &instance;
}

void LQDialogView::showDialog(const QString &text)
{
    shareDialog()->show(text, true);
}

void LQDialogView::showDialog(const QString &text, bool autoDismiss)
{
    shareDialog()->show(text, autoDismiss);
}

void LQDialogView::dismissDialog()
{
    shareDialog()->dismiss();
}

QRectF LQDialogView::boxFrame(const QString &text, const QSizeF &screen)
{
    // The huge rectangle keeps the text from being limited by a width, so only line breaks in it
    // start new lines.
    const QRectF textRect = QFontMetricsF(toastFont(), ui::Font::layoutDevice())
                                .boundingRect(QRectF(0, 0, 1e6, 1e6), 0, text);
    const QSizeF box(std::ceil(textRect.width()) + kHorizontalPadding,
        std::ceil(textRect.height()) + kVerticalPadding);
    qreal centreY = screen.height() * kCentreHeightRatio;
    // Keeps 350 points free below the box. On a height of 667 a box 40 high would be centred at
    // 366.85, leaving about 280, so its centre moves up to 667 - 350 - 20 = 297.
    if (screen.height() - (centreY + box.height() / 2) < kKeyboardClearance)
        centreY = screen.height() - kKeyboardClearance - box.height() / 2;
    return QRectF(QPointF(screen.width() / 2 - box.width() / 2, centreY - box.height() / 2), box);
}

void LQDialogView::show(const QString &text, bool autoDismiss)
{
    // Removes the earlier box and cancels its timer before m_box is overwritten.
    dismiss();
    ui::Window *window = ui::overlayWindow();
    const QSizeF screen = window ? window->bounds().size() : ui::Screen::main().size();
    auto box = std::make_shared<LQToastBoxView>(boxFrame(text, screen), text, toastFont());
    box->setCornerRadius(kCornerRadius);
    if (window)
        window->addSubview(box);
    // Only a weak reference is kept, so without a window the box is gone when this method returns.
    m_box = box;
    if (autoDismiss) {
        std::weak_ptr<ui::View> shown = box;
        // The timer acts only if its own box is still the current one.
        m_removal = platform::RunLoop::main().after(kDisplayMs, [this, shown] {
            if (shown.lock() == m_box.lock())
                dismiss();
        });
    }
}

void LQDialogView::dismiss()
{
    m_removal.cancel();
    if (auto box = m_box.lock())
        box->removeFromSuperview();
}
