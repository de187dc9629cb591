#pragma once

#include "TextInputTraits.h"
#include "View.h"

#include <vector>

namespace ui
{

// The drawn keys of the stand-in keyboard: letters (with a digits and
// punctuation page behind the mode key), or a digit pad for the number and
// phone pads, with the return key named by its type. A tap on a key types it
// as a hardware key press sent to the window's first responder, so the same
// limits and checks apply; the key under the finger is drawn pressed.
class KeyboardView : public View
{
public:
    enum class KeyKind { Character, Shift, Delete, Return, Mode, Space, Blank };
    struct Key {
        QRectF rect;
        KeyKind kind = KeyKind::Character;
        QString title;
    };

    explicit KeyboardView(const QRectF &frame = {});

    void setTraits(KeyboardType type, ReturnKeyType returnKey);
    KeyboardType keyboardType() const { return m_type; }
    // The text on the return key.
    QString returnKeyTitle() const;
    bool isShifted() const { return m_shifted; }
    bool showsDigits() const { return m_digitsPage; }

    // The keys as laid out for the current traits and size, in bounds points.
    const std::vector<Key> &keys() const;
    // The key whose area holds the point, or nullptr.
    const Key *keyAt(const QPointF &point) const;
    // The key titled so (letters as shown), or nullptr.
    const Key *keyTitled(const QString &title) const;
    const Key *pressedKey() const;

    void draw(QPainter &painter, const QRectF &rect) override;
    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesMoved(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;
    void touchesCancelled(const TouchSet &touches, const Event &event) override;

private:
    void invalidateKeys();
    void layoutLetters(std::vector<Key> &keys) const;
    void layoutPad(std::vector<Key> &keys) const;
    void press(const QPointF &point);
    void type(const Key &key);
    void drawKey(QPainter &painter, const Key &key, bool pressed) const;

    KeyboardType m_type = KeyboardType::Default;
    ReturnKeyType m_returnKey = ReturnKeyType::Default;
    bool m_shifted = false;
    bool m_digitsPage = false;
    int m_pressed = -1;
    mutable std::vector<Key> m_keys;
    mutable bool m_keysValid = false;
    mutable QSizeF m_keysSize;
};

} // namespace ui
