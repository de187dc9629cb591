/*
 * Draws the keys and turns touches on them into key events for the window they sit in. keys()
 * builds the layout on demand and keeps it until the size changes or invalidateKeys() marks it
 * stale; hit testing, drawing and title lookup all read that one list. A touch is remembered as an
 * index into it, m_pressed, and lifting the finger hands a copy of the key to type(), which
 * changes the page or shift state or sends a press and a release. Pointers into the list hold only
 * until the next rebuild.
 */
#include "KeyboardView.h"

#include "Font.h"
#include "Window.h"

#include <QKeyEvent>
#include <QPainter>

namespace ui
{

namespace
{

const QColor kBackground(0xD1, 0xD3, 0xD9);
const QColor kKey(0xFF, 0xFF, 0xFF);
const QColor kDarkKey(0xAC, 0xB3, 0xBE);
const QColor kPressedKey(0x8E, 0x95, 0xA1);
const QColor kKeyShadow(0x89, 0x8A, 0x8D);
const QColor kKeyTitle(0x00, 0x00, 0x00);
constexpr qreal kGap = 6;
constexpr qreal kRowGap = 12;
constexpr qreal kKeyRadius = 5;
constexpr qreal kLetterPointSize = 22;
constexpr qreal kSmallPointSize = 15;

const char *const kLetterRows[] = { "qwertyuiop", "asdfghjkl", "zxcvbnm" };
const char *const kDigitRows[] = { "1234567890", "-/:;()$&@", ".,?!'" };
const char *const kPadRows[] = { "123", "456", "789" };

bool isDark(KeyboardView::KeyKind kind)
{
    return kind != KeyboardView::KeyKind::Character && kind != KeyboardView::KeyKind::Space;
}

// A key press as the hardware keyboard would deliver it.
QKeyEvent keyEvent(const KeyboardView::Key &key)
{
    // Keys whose title is a symbol or a word are matched by kind, as their title is not the text
    // they type.
    switch (key.kind) {
    case KeyboardView::KeyKind::Delete:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    case KeyboardView::KeyKind::Return:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    case KeyboardView::KeyKind::Space:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    default:
        break;
    }
    const QChar c = key.title.isEmpty() ? QChar() : key.title.at(0);
    // Qt's letter codes follow the capitals, so both q and Q give Key_A + 16, which is Key_Q. For
    // the digits and punctuation used here, Qt's code equals the character's own, so 5 gives
    // Key_5. Only the modifier and the text tell q from Q.
    const int code = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
    return QKeyEvent(QEvent::KeyPress, code, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier,
        key.title.left(1));
}

} // namespace

KeyboardView::KeyboardView(const QRectF &frame)
    : View(frame)
{
    setBackgroundColor(kBackground);
}

void KeyboardView::setTraits(KeyboardType type, ReturnKeyType returnKey)
{
    // Keeps the current page and shift when the keyboard is presented again with the same traits;
    // a change of either trait goes back to lowercase letters.
    if (m_type == type && m_returnKey == returnKey)
        return;
    m_type = type;
    m_returnKey = returnKey;
    m_digitsPage = false;
    m_shifted = false;
    invalidateKeys();
}

QString KeyboardView::returnKeyTitle() const
{
    switch (m_returnKey) {
    case ReturnKeyType::Go:
        return QStringLiteral("前往");
    case ReturnKeyType::Next:
        return QStringLiteral("下一项");
    case ReturnKeyType::Search:
        return QStringLiteral("搜索");
    case ReturnKeyType::Send:
        return QStringLiteral("发送");
    case ReturnKeyType::Done:
        return QStringLiteral("完成");
    case ReturnKeyType::Default:
        break;
    }
    return QStringLiteral("换行");
}

void KeyboardView::invalidateKeys()
{
    m_keysValid = false;
    // The index belongs to the old list and could name another key in the new one: the letters
    // page has 31 keys, the digits page 28 and a pad 12.
    m_pressed = -1;
    setNeedsDisplay();
}

const std::vector<KeyboardView::Key> &KeyboardView::keys() const
{
    // The size is compared on each call, so a resize needs no explicit invalidation.
    if (!m_keysValid || m_keysSize != bounds().size()) {
        m_keysSize = bounds().size();
        m_keys.clear();
        if (m_type == KeyboardType::NumberPad || m_type == KeyboardType::PhonePad)
            layoutPad(m_keys);
        else
            layoutLetters(m_keys);
        m_keysValid = true;
    }
    return m_keys;
}

const KeyboardView::Key *KeyboardView::keyAt(const QPointF &point) const
{
    // Where the widened areas of two keys share a point, the key laid out first wins.
    for (const Key &key : keys()) {
        // Half the gap around a key counts as the key, so no tap falls between.
        if (key.kind != KeyKind::Blank
            && key.rect.adjusted(-kGap / 2, -kRowGap / 2, kGap / 2, kRowGap / 2).contains(point))
            return &key;
    }
    return nullptr;
}

const KeyboardView::Key *KeyboardView::keyTitled(const QString &title) const
{
    for (const Key &key : keys()) {
        if (key.title == title)
            return &key;
    }
    return nullptr;
}

const KeyboardView::Key *KeyboardView::pressedKey() const
{
    // The range check matters because a rebuild after a resize leaves m_pressed as it was.
    return m_pressed >= 0 && m_pressed < int(keys().size()) ? &keys()[size_t(m_pressed)] : nullptr;
}

// Four rows: ten keys, nine, seven between shift and delete, then the space
// bar between the mode key and return.
void KeyboardView::layoutLetters(std::vector<Key> &keys) const
{
    const QRectF area = bounds();
    // Four rows need five gaps and ten keys eleven, counting the outer margins. At 390 by 216 a
    // row is 39 high and a key 32.4 wide, with rows at y = 12, 63, 114 and 165.
    const qreal rowHeight = (area.height() - kRowGap * 5) / 4;
    const qreal keyWidth = (area.width() - kGap * 11) / 10;
    const char *const *rows = m_digitsPage ? kDigitRows : kLetterRows;
    for (int row = 0; row < 3; ++row) {
        QString titles = QString::fromLatin1(rows[row]);
        if (m_shifted && !m_digitsPage)
            titles = titles.toUpper();
        const qreal y = kRowGap + row * (rowHeight + kRowGap);
        const qreal rowWidth = titles.size() * keyWidth + (titles.size() - 1) * kGap;
        // Shorter rows are centred: at a width of 390, ten keys start at x = 6, nine at 25.2 and
        // seven at 63.6.
        qreal x = (area.width() - rowWidth) / 2;
        for (const QChar title : titles) {
            keys.push_back({ QRectF(x, y, keyWidth, rowHeight), KeyKind::Character, title });
            x += keyWidth + kGap;
        }
    }
    // At a width of 390, shift ends at 6 + 48.6 = 54.6, which clears the seven-letter row starting
    // at 63.6.
    const qreal sideWidth = keyWidth * 1.5;
    const qreal thirdY = kRowGap + 2 * (rowHeight + kRowGap);
    if (!m_digitsPage)
        keys.push_back(
            { QRectF(kGap, thirdY, sideWidth, rowHeight), KeyKind::Shift, QStringLiteral("⇧") });
    keys.push_back({ QRectF(area.width() - kGap - sideWidth, thirdY, sideWidth, rowHeight),
        KeyKind::Delete, QStringLiteral("⌫") });
    const qreal y = kRowGap + 3 * (rowHeight + kRowGap);
    // The space bar takes what the two side keys and four gaps leave: at a width of 390, 390 - 24
    // - 162 = 204.
    const qreal sideKeyWidth = keyWidth * 2.5;
    keys.push_back({ QRectF(kGap, y, sideKeyWidth, rowHeight), KeyKind::Mode,
        m_digitsPage ? QStringLiteral("ABC") : QStringLiteral("123") });
    keys.push_back(
        { QRectF(kGap * 2 + sideKeyWidth, y, area.width() - kGap * 4 - sideKeyWidth * 2, rowHeight),
            KeyKind::Space, QStringLiteral("空格") });
    keys.push_back({ QRectF(area.width() - kGap - sideKeyWidth, y, sideKeyWidth, rowHeight),
        KeyKind::Return, returnKeyTitle() });
}

void KeyboardView::layoutPad(std::vector<Key> &keys) const
{
    const QRectF area = bounds();
    // Uses the narrow gap in both directions, unlike the letters. At 390 by 216 a key is 122 wide
    // and 46.5 high, with columns at x = 6, 134 and 262. There is no return key here.
    const qreal rowHeight = (area.height() - kGap * 5) / 4;
    const qreal keyWidth = (area.width() - kGap * 4) / 3;
    for (int row = 0; row < 3; ++row) {
        const QString digits = QString::fromLatin1(kPadRows[row]);
        for (int column = 0; column < 3; ++column) {
            keys.push_back({ QRectF(kGap + column * (keyWidth + kGap),
                                 kGap + row * (rowHeight + kGap), keyWidth, rowHeight),
                KeyKind::Character, digits.at(column) });
        }
    }
    const qreal y = kGap + 3 * (rowHeight + kGap);
    if (m_type == KeyboardType::PhonePad)
        keys.push_back(
            { QRectF(kGap, y, keyWidth, rowHeight), KeyKind::Character, QStringLiteral("+") });
    else
        keys.push_back({ QRectF(kGap, y, keyWidth, rowHeight), KeyKind::Blank, QString() });
    keys.push_back({ QRectF(kGap * 2 + keyWidth, y, keyWidth, rowHeight), KeyKind::Character,
        QStringLiteral("0") });
    keys.push_back({ QRectF(kGap * 3 + keyWidth * 2, y, keyWidth, rowHeight), KeyKind::Delete,
        QStringLiteral("⌫") });
}

void KeyboardView::press(const QPointF &point)
{
    const Key *key = keyAt(point);
    // keyAt() points into the list keys() returns, so the difference is the key's index; a point
    // on no key gives -1 and clears the highlight.
    const int index = key ? int(key - keys().data()) : -1;
    if (index == m_pressed)
        return;
    m_pressed = index;
    setNeedsDisplay();
}

// A finger slides between keys like on a phone; the key under it when it
// lifts is the one typed.
void KeyboardView::touchesBegan(const TouchSet &touches, const Event &)
{
    press(touches.front()->locationInView(this));
}

void KeyboardView::touchesMoved(const TouchSet &touches, const Event &)
{
    press(touches.front()->locationInView(this));
}

void KeyboardView::touchesEnded(const TouchSet &touches, const Event &)
{
    // The lifting point may differ from the last move, so the key is found again; lifting away
    // from every key types nothing.
    press(touches.front()->locationInView(this));
    const Key *key = pressedKey();
    if (!key)
        return;
    // A copy, because type() can mark the list stale and the key event it sends may lead to a
    // rebuild while the key is still being read.
    const Key typed = *key;
    m_pressed = -1;
    setNeedsDisplay();
    type(typed);
}

void KeyboardView::touchesCancelled(const TouchSet &, const Event &)
{
    m_pressed = -1;
    setNeedsDisplay();
}

void KeyboardView::type(const Key &key)
{
    switch (key.kind) {
    // Shift and mode change only the keyboard itself and send no key event.
    case KeyKind::Shift:
        m_shifted = !m_shifted;
        invalidateKeys();
        return;
    case KeyKind::Mode:
        m_digitsPage = !m_digitsPage;
        m_shifted = false;
        invalidateKeys();
        return;
    case KeyKind::Blank:
        return;
    default:
        break;
    }
    // The key passed in keeps its capital title, so the event below is still uppercase although
    // shift is already off. Space, delete and return leave shift on.
    if (key.kind == KeyKind::Character && m_shifted) {
        // Shift holds for one letter.
        m_shifted = false;
        invalidateKeys();
    }
    Window *host = window();
    if (!host)
        return;
    QKeyEvent press = keyEvent(key);
    host->sendKeyPress(&press);
    // The release repeats the press's code, modifiers and text, so the receiver sees a matching
    // pair.
    QKeyEvent release(QEvent::KeyRelease, press.key(), press.modifiers(), press.text());
    host->sendKeyRelease(&release);
}

void KeyboardView::draw(QPainter &painter, const QRectF &)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const Key *pressed = pressedKey();
    for (const Key &key : keys()) {
        // The number pad's blank corner is drawn as a dark face without a title, though keyAt()
        // passes over it.
        if (key.kind != KeyKind::Blank || m_type == KeyboardType::NumberPad)
            drawKey(painter, key, &key == pressed);
    }
}

void KeyboardView::drawKey(QPainter &painter, const Key &key, bool pressed) const
{
    const bool dark = isDark(key.kind) || (key.kind == KeyKind::Shift && m_shifted);
    QColor face = dark ? kDarkKey : kKey;
    // Shift turns white while it is on. A pressed key swaps tone, dark to white and white to
    // darker grey, but shift counts as dark even when on, so it stays white under the finger.
    if (key.kind == KeyKind::Shift && m_shifted)
        face = kKey;
    if (pressed)
        face = dark ? kKey : kPressedKey;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kKeyShadow);
    // Drawn first and one point lower, so that only its bottom edge shows below the face.
    painter.drawRoundedRect(key.rect.translated(0, 1), kKeyRadius, kKeyRadius);
    painter.setBrush(face);
    painter.drawRoundedRect(key.rect, kKeyRadius, kKeyRadius);
    painter.setFont(Font::system(key.title.size() > 1 ? kSmallPointSize : kLetterPointSize));
    painter.setPen(kKeyTitle);
    painter.drawText(key.rect, Qt::AlignCenter, key.title);
}

} // namespace ui
