#pragma once

#include "OverlayHost.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"
#include "View.h"
#include "Window.h"

#include <QStringList>

#include <functional>

namespace ui
{

// What alerts and action sheets share: a dimmed view over the whole window
// that takes every touch, titled buttons counted in the order they were
// added, and one report of the chosen index as it goes away.
template <class Dialog> class ButtonDialog : public View
{
public:
    using ClickHandler = std::function<void(Dialog &, int buttonIndex)>;

    int addButtonWithTitle(const QString &title)
    {
        m_buttons << title;
        setNeedsLayout();
        setNeedsDisplay();
        return int(m_buttons.size()) - 1;
    }
    int numberOfButtons() const { return int(m_buttons.size()); }
    QString buttonTitleAtIndex(int index) const
    {
        return index >= 0 && index < m_buttons.size() ? m_buttons[index] : QString();
    }
    int cancelButtonIndex() const { return m_cancelIndex; }
    void setClickHandler(ClickHandler handler) { m_onClick = std::move(handler); }

    // Shows over the overlay window; false when there is no window.
    bool show()
    {
        Window *window = overlayWindow();
        if (!window)
            return false;
        setFrame(window->bounds());
        window->addSubview(shared_from_this());
        // Escape on a desktop answers as the cancel button would.
        m_escape = window->addKeyCommand(Qt::Key_Escape, [this] {
            if (m_cancelIndex >= 0)
                dismissWithClickedButtonIndex(m_cancelIndex);
        });
        return true;
    }
    bool isVisible() const { return superview() != nullptr; }
    // Takes the dialog away and reports the index to the click handler.
    void dismissWithClickedButtonIndex(int index)
    {
        auto keepAlive = shared_from_this();
        m_escape.cancel();
        removeFromSuperview();
        if (auto handler = m_onClick)
            handler(static_cast<Dialog &>(*this), index);
    }

protected:
    ButtonDialog()
        : View(Screen::main().bounds())
    {
        setBackgroundColor(QColor(0, 0, 0, 102));
        setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        addGestureRecognizer(std::make_shared<TapGestureRecognizer>(
            [this](GestureRecognizer &recognizer) { tapped(recognizer.locationInView(this)); }));
    }
    virtual void tapped(const QPointF &point) = 0;

    int m_cancelIndex = -1;

private:
    QStringList m_buttons;
    ClickHandler m_onClick;
    Subscription m_escape;
};

} // namespace ui
