#include "TextInputTestSupport.h"

#include "Snapshot.h"
#include "TextField.h"
#include "TextView.h"

#include <QDir>

using namespace uitest;

namespace
{

// One screen of inputs in their states, written out for a person to look at;
// the checks hold what the eye would catch first.
TEST_F(TextInputTest, GalleryDrawsEachState)
{
    window->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    auto placeholder = add<ui::TextField>(QRectF(20, 40, 335, 36));
    placeholder->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    placeholder->setPlaceholder(QStringLiteral("请输入手机号"));
    placeholder->setPlaceholderColor(QColor(0xDD, 0xD7, 0xDA));
    placeholder->setKeyboardType(ui::KeyboardType::PhonePad);

    auto secure = add<ui::TextField>(QRectF(20, 90, 335, 36));
    secure->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    secure->setSecureTextEntry(true);
    secure->setText("secret");
    auto icon = std::make_shared<ui::View>(QRectF(0, 0, 30, 20));
    icon->setBackgroundColor(QColor(0xFF, 0x66, 0x00));
    secure->setLeftView(icon);

    auto centred = add<ui::TextField>(QRectF(20, 140, 335, 36));
    centred->setBackgroundColor(Qt::white);
    centred->setTextAlignment(Qt::AlignHCenter);
    centred->setText(QStringLiteral("居中 centred"));

    auto view = add<ui::TextView>(QRectF(20, 190, 335, 110));
    view->setBackgroundColor(Qt::white);
    view->setText(QStringLiteral("多行文字会在宽度处换行，一直写到第二行。\nA second paragraph."));
    view->becomeFirstResponder();
    compose("nihao");

    window->layoutIfNeeded();
    const QImage image = ui::snapshot(*window);
    image.save(QDir::temp().filePath("lq_text_inputs.png"));

    // The composition is underlined: a dark row runs under all of it.
    const QRectF start
        = view->convertRectTo(view->caretRect(view->markedRange().location), nullptr);
    const QRectF end = view->convertRectTo(view->caretRect(view->markedRange().end()), nullptr);
    bool underline = false;
    for (int y = int(start.center().y() * 2); y < int(start.bottom() * 2) && !underline; ++y) {
        underline = true;
        for (qreal x = start.right() + 1; x < end.left() - 1; x += 0.5)
            underline = underline && image.pixelColor(int(x * 2), y).lightness() < 100;
    }
    EXPECT_TRUE(underline);
    // The left view pushes the text area past it.
    EXPECT_EQ(secure->textRect().left(), 30);
    ui::Keyboard::shared().reset();
}

} // namespace
