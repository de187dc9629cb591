/*
 * Gives text tests a window and a clean keyboard, and turns plain strings into the key and
 * input-method events that reach the focused view.
 */
#pragma once

#include "Keyboard.h"
#include "Screen.h"
#include "TestSupport.h"
#include "Window.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

// A window on the hand clock, with keys and input-method events sent as the
// host window sends them.
class LQTextInputTest : public lqtest::ClockTest {
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        ui::Screen::main().reset();
        ui::Keyboard::shared().reset();
        window = std::make_shared<ui::Window>();
    }
    void TearDown() override
    {
        // The first responder is global and would outlive the window. The qualified call runs the
        // base version and skips an override in the view.
        if (auto *responder = ui::Responder::firstResponder())
            responder->Responder::resignFirstResponder();
        ui::Keyboard::shared().reset();
        window.reset();
        ClockTest::TearDown();
    }

    void type(const QString &text)
    {
        // One event per UTF-16 unit, so an emoji would arrive as two halves; use commit for those.
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            window->sendKeyPress(&key);
        }
    }
    void press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        window->sendKeyPress(&event);
    }
    void compose(const QString &preedit)
    {
        QInputMethodEvent event(preedit, {});
        window->sendInputMethod(&event);
    }
    void commit(const QString &text)
    {
        // The preedit text is empty here, so the commit also closes an open composition.
        QInputMethodEvent event;
        event.setCommitString(text);
        window->sendInputMethod(&event);
    }

    std::shared_ptr<ui::Window> window;
};
