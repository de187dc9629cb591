/*
 * Extends the window fixture for text input: helpers build Qt key and input method events and hand
 * them to the window, which passes them on to whatever has focus. Focus and keyboard are shared by
 * the whole process, so both are cleared around a test to keep one from leaking into the next.
 */
#pragma once

#include "UiTestSupport.h"

#include "Keyboard.h"
#include "KeyboardNotification.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace uitest
{

// A window with the keyboard reset around each test, and keys and input
// method events sent the way the host window sends them.
class TextInputTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ui::Keyboard::shared().reset();
    }
    void TearDown() override
    {
        // The qualified call runs the base version even if the responder overrides it, so an
        // override cannot refuse to give up focus. It comes before the window is dropped in the
        // base TearDown.
        if (auto *responder = ui::Responder::firstResponder())
            responder->Responder::resignFirstResponder();
        ui::Keyboard::shared().reset();
        UiTest::TearDown();
    }

    void type(const QString &text)
    {
        for (const QChar c : text) {
            // Key code 0 leaves the text as the only thing that identifies the character; press
            // does the reverse and sends a code without text.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            window->sendKeyPress(&key);
        }
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        window->sendKeyPress(&event);
    }
    void compose(const QString &preedit)
    {
        QInputMethodEvent event(preedit, {});
        window->sendInputMethod(&event);
    }
    void commit(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        window->sendInputMethod(&event);
    }
};

inline const char *keyboardNoteName(ui::KeyboardNotification::Name name)
{
    using Name = ui::KeyboardNotification::Name;
    switch (name) {
    case Name::WillShow:
        return "willShow";
    case Name::DidShow:
        return "didShow";
    case Name::WillHide:
        return "willHide";
    case Name::DidHide:
        return "didHide";
    case Name::WillChangeFrame:
        return "willChangeFrame";
    case Name::DidChangeFrame:
        return "didChangeFrame";
    }
    // Reached only for a value outside the enumerators; without a default case, compilers can warn
    // when a new one is not handled.
    return "?";
}

} // namespace uitest
