/*
 * Checks attributed text in the text field and text view, both in the stored text and in what is
 * drawn. Drawing is judged by counting pixels near a known colour in a window snapshot, and widths
 * by the distance between caret positions. The tests cover pictures within the text, typing and
 * deleting beside them, placeholders and secure entry.
 */
#include "TextInputTestSupport.h"

#include "Snapshot.h"
#include "TextField.h"
#include "TextView.h"

#include <QDir>
#include <QPainter>

using namespace uitest;

namespace
{

// The two colours must stay more than the counting tolerance apart. Their green values, 200 and
// 32, make sure that no pixel counts as both.
const QColor kEmotionYellow(0xFF, 0xC8, 0x00);
const QColor kRed(0xE0, 0x20, 0x20);

// A 20 pt emotion: a yellow disc, drawn at scale 2.
ui::TextAttachment emotion()
{
    QImage bitmap(40, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this the area around the disc could hold any
    // colour.
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kEmotionYellow);
    painter.drawEllipse(QRectF(0, 0, 40, 40));
    painter.end();
    return { ui::Image(bitmap, 2.0), QRectF(0, -4, 20, 20) };
}

// Takes a rectangle in window points and assumes a snapshot at scale 2: (10, 5) with size 20 by 20
// becomes pixels 20 to 59 across and 10 to 49 down. QRect's right() and bottom() are the last
// pixels inside, hence the <= in the loops.
int countPixels(const QImage &image, const QRectF &points, const QColor &color)
{
    int count = 0;
    const QRect pixels = QRectF(points.topLeft() * 2, points.size() * 2).toAlignedRect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - color.red()) < 30
                && std::abs(c.green() - color.green()) < 30
                && std::abs(c.blue() - color.blue()) < 30;
        }
    }
    return count;
}

TEST_F(TextInputTest, TextViewDrawsInlinePicturesAndTypingTakesTheRunBefore)
{
    window->setBackgroundColor(Qt::white);
    auto view = add<ui::TextView>(QRectF(20, 100, 300, 80));
    ui::TextAttributes red;
    red.foregroundColor = kRed;
    ui::AttributedString text(QStringLiteral("你好"), red);
    text.append(ui::AttributedString::attachment(emotion()));
    view->setAttributedText(text);
    EXPECT_EQ(view->text(), QStringLiteral("你好") + ui::AttributedString::kAttachmentCharacter);

    // The picture takes its own width in the line, and is drawn there.
    const QRectF before = view->caretRect(2);
    const QRectF after = view->caretRect(3);
    EXPECT_NEAR(after.left() - before.left(), 20, 0.5);
    window->layoutIfNeeded();
    QImage image = ui::snapshot(*window);
    const QRectF slot
        = view->convertRectTo(QRectF(before.left(), before.top(), 20, before.height()), nullptr);
    // The disc covers about 3.14 * 20 * 20, or 1256 pixels, so 200 leaves ample room for soft
    // edges and clipping.
    EXPECT_GT(countPixels(image, slot, kEmotionYellow), 200);
    EXPECT_GT(
        countPixels(image, view->convertRectTo(QRectF(0, 0, before.left(), 40), nullptr), kRed),
        20);

    // Typed text takes the attributes of the text before it, never its picture.
    view->becomeFirstResponder();
    type("ok");
    // The picture is at index 2 and "ok" went in after it, so index 3 is the "o".
    EXPECT_EQ(view->attributedText().attributesAt(3).attachment, nullptr);
    EXPECT_NE(view->attributedText().attributesAt(2).attachment, nullptr);
    view->setSelectedRange({ 2, 0 });
    // Typed between the second character and the picture, "x" takes index 2 and the red of the
    // text before it, and the picture moves to 3.
    type("x");
    EXPECT_EQ(view->attributedText().attributesAt(2).foregroundColor, kRed);
    EXPECT_EQ(
        view->text(), QStringLiteral("你好x") + ui::AttributedString::kAttachmentCharacter + "ok");
    // Deleting backwards takes the picture whole.
    view->setSelectedRange({ 4, 0 });
    press(Qt::Key_Backspace);
    EXPECT_EQ(view->text(), QStringLiteral("你好xok"));

    view->setAttributedText(text);
    window->layoutIfNeeded();
    image = ui::snapshot(*window);
    image.save(QDir::temp().filePath("lq_attributed_input.png")); // for a look
}

TEST_F(TextInputTest, LastPlaceholderSetIsTheOneShown)
{
    window->setBackgroundColor(Qt::white);
    auto field = add<ui::TextField>(QRectF(20, 100, 300, 36));
    ui::TextAttributes red;
    red.foregroundColor = kRed;
    field->setAttributedPlaceholder(ui::AttributedString(QStringLiteral("请输入昵称"), red));
    window->layoutIfNeeded();
    const QRectF area = field->convertRectTo(field->bounds(), nullptr);
    EXPECT_GT(countPixels(ui::snapshot(*window), area, kRed), 20);

    field->setPlaceholder(QStringLiteral("请输入昵称"));
    // The plain setter also replaces the attributed value, which now has the same words but no
    // attributes.
    EXPECT_EQ(field->attributedPlaceholder(), ui::AttributedString(QStringLiteral("请输入昵称")));
    window->layoutIfNeeded();
    // The words are unchanged, so a count of 0 shows that the red version is no longer drawn, not
    // even underneath.
    EXPECT_EQ(countPixels(ui::snapshot(*window), area, kRed), 0);
}

TEST_F(TextInputTest, SecureEntryHidesAttributedTextToo)
{
    auto field = add<ui::TextField>(QRectF(20, 100, 300, 36));
    field->setSecureTextEntry(true);
    ui::AttributedString text(QStringLiteral("ab"));
    text.append(ui::AttributedString::attachment(emotion()));
    field->setAttributedText(text);
    // Dots of one width: the picture's width is not given away (the caret
    // before the first stands off it).
    const qreal dot = field->caretRect(2).left() - field->caretRect(1).left();
    EXPECT_NEAR(field->caretRect(3).left() - field->caretRect(2).left(), dot, 0.01);
}

} // namespace
