#pragma once

#include "TextInputTraits.h"
#include "View.h"

namespace ui {

// The drawn keys of the stand-in keyboard: letters, or a digit pad for the
// number and phone pads, with the return key named by its type.
class KeyboardView : public View {
public:
    explicit KeyboardView(const QRectF &frame = {});

    void setTraits(KeyboardType type, ReturnKeyType returnKey);
    KeyboardType keyboardType() const { return m_type; }
    // The text on the return key.
    QString returnKeyTitle() const;

    void draw(QPainter &painter, const QRectF &rect) override;

private:
    void drawKey(QPainter &painter, const QRectF &key, const QString &title, bool dark) const;
    void drawLetters(QPainter &painter) const;
    void drawPad(QPainter &painter) const;

    KeyboardType m_type = KeyboardType::Default;
    ReturnKeyType m_returnKey = ReturnKeyType::Default;
};

} // namespace ui
