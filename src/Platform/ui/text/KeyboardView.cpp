#include "KeyboardView.h"

#include "Font.h"

#include <QPainter>

namespace ui {

namespace {

const QColor kBackground(0xD1, 0xD3, 0xD9);
const QColor kKey(0xFF, 0xFF, 0xFF);
const QColor kDarkKey(0xAC, 0xB3, 0xBE);
const QColor kKeyShadow(0x89, 0x8A, 0x8D);
const QColor kTitle(0x00, 0x00, 0x00);
constexpr qreal kGap = 6;
constexpr qreal kRowGap = 12;
constexpr qreal kKeyRadius = 5;
constexpr qreal kLetterPointSize = 22;
constexpr qreal kSmallPointSize = 15;

const char *const kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
const char *const kPadRows[] = {"123", "456", "789"};

} // namespace

KeyboardView::KeyboardView(const QRectF &frame) : View(frame)
{
    setBackgroundColor(kBackground);
}

void KeyboardView::setTraits(KeyboardType type, ReturnKeyType returnKey)
{
    if (m_type == type && m_returnKey == returnKey)
        return;
    m_type = type;
    m_returnKey = returnKey;
    setNeedsDisplay();
}

QString KeyboardView::returnKeyTitle() const
{
    switch (m_returnKey) {
    case ReturnKeyType::Go: return QStringLiteral("前往");
    case ReturnKeyType::Next: return QStringLiteral("下一项");
    case ReturnKeyType::Search: return QStringLiteral("搜索");
    case ReturnKeyType::Send: return QStringLiteral("发送");
    case ReturnKeyType::Done: return QStringLiteral("完成");
    case ReturnKeyType::Default: break;
    }
    return QStringLiteral("换行");
}

void KeyboardView::draw(QPainter &painter, const QRectF &)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_type == KeyboardType::NumberPad || m_type == KeyboardType::PhonePad)
        drawPad(painter);
    else
        drawLetters(painter);
}

void KeyboardView::drawKey(QPainter &painter, const QRectF &key, const QString &title,
                           bool dark) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kKeyShadow);
    painter.drawRoundedRect(key.translated(0, 1), kKeyRadius, kKeyRadius);
    painter.setBrush(dark ? kDarkKey : kKey);
    painter.drawRoundedRect(key, kKeyRadius, kKeyRadius);
    painter.setFont(Font::system(title.size() > 1 ? kSmallPointSize : kLetterPointSize));
    painter.setPen(kTitle);
    painter.drawText(key, Qt::AlignCenter, title);
}

// Four rows: ten letters, nine, seven between shift and delete, then the
// space bar between the mode key and return.
void KeyboardView::drawLetters(QPainter &painter) const
{
    const QRectF area = bounds();
    const qreal rowHeight = (area.height() - kRowGap * 5) / 4;
    const qreal keyWidth = (area.width() - kGap * 11) / 10;
    for (int row = 0; row < 3; ++row) {
        const QString letters = QString::fromLatin1(kLetterRows[row]);
        const qreal y = kRowGap + row * (rowHeight + kRowGap);
        const qreal rowWidth = letters.size() * keyWidth + (letters.size() - 1) * kGap;
        qreal x = (area.width() - rowWidth) / 2;
        for (const QChar letter : letters) {
            drawKey(painter, QRectF(x, y, keyWidth, rowHeight), letter, false);
            x += keyWidth + kGap;
        }
    }
    const qreal sideWidth = keyWidth * 1.5;
    const qreal thirdY = kRowGap + 2 * (rowHeight + kRowGap);
    drawKey(painter, QRectF(kGap, thirdY, sideWidth, rowHeight), QStringLiteral("⇧"), true);
    drawKey(painter, QRectF(area.width() - kGap - sideWidth, thirdY, sideWidth, rowHeight),
            QStringLiteral("⌫"), true);
    const qreal y = kRowGap + 3 * (rowHeight + kRowGap);
    const qreal returnWidth = keyWidth * 2.5;
    const qreal modeWidth = keyWidth * 2.5;
    drawKey(painter, QRectF(kGap, y, modeWidth, rowHeight), QStringLiteral("123"), true);
    drawKey(painter,
            QRectF(kGap * 2 + modeWidth, y, area.width() - kGap * 4 - modeWidth - returnWidth,
                   rowHeight),
            QStringLiteral("空格"), false);
    drawKey(painter, QRectF(area.width() - kGap - returnWidth, y, returnWidth, rowHeight),
            returnKeyTitle(), true);
}

void KeyboardView::drawPad(QPainter &painter) const
{
    const QRectF area = bounds();
    const qreal rowHeight = (area.height() - kGap * 5) / 4;
    const qreal keyWidth = (area.width() - kGap * 4) / 3;
    for (int row = 0; row < 3; ++row) {
        const QString digits = QString::fromLatin1(kPadRows[row]);
        for (int column = 0; column < 3; ++column) {
            drawKey(painter,
                    QRectF(kGap + column * (keyWidth + kGap), kGap + row * (rowHeight + kGap),
                           keyWidth, rowHeight),
                    digits.at(column), false);
        }
    }
    const qreal y = kGap + 3 * (rowHeight + kGap);
    const QString corner = m_type == KeyboardType::PhonePad ? QStringLiteral("+*#") : QString();
    drawKey(painter, QRectF(kGap, y, keyWidth, rowHeight), corner, true);
    drawKey(painter, QRectF(kGap * 2 + keyWidth, y, keyWidth, rowHeight), QStringLiteral("0"),
            false);
    drawKey(painter, QRectF(kGap * 3 + keyWidth * 2, y, keyWidth, rowHeight),
            QStringLiteral("⌫"), true);
}

} // namespace ui
