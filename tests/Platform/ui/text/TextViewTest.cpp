/*
 * Drives a ui::TextView by typed keys, direct calls and wheel events, and checks its text, caret,
 * scroll offset and size. The fixture puts a view 200 wide and 60 high at y 100 and gives it a
 * delegate that writes its calls as strings into one log, so a test can compare the whole sequence
 * in order. Tests that type make the view first responder beforehand; the others set or insert
 * text directly.
 */
#include "TextInputTestSupport.h"

#include "Font.h"
#include "TextView.h"
#include "TextViewDelegate.h"

#include <QFontMetricsF>

using namespace uitest;

namespace
{

class RecordingViewDelegate : public ui::TextViewDelegate
{
public:
    QStringList log;
    bool takesReturn = false;

    bool textViewShouldBeginEditing(ui::TextView &) override { return note("shouldBegin"); }
    void textViewDidBeginEditing(ui::TextView &) override { note("didBegin"); }
    bool textViewShouldEndEditing(ui::TextView &) override { return note("shouldEnd"); }
    void textViewDidEndEditing(ui::TextView &) override { note("didEnd"); }
    // The call is logged before the decision, so a refused Return still leaves its "shouldChange"
    // entry. The view's text is read before the replacement is applied: with "hi\n" in the view, a
    // second Return logs "send 'hi\n'" with one newline.
    bool textViewShouldChangeText(
        ui::TextView &view, ui::TextRange range, const QString &replacement) override
    {
        note(QString("shouldChange %1,%2 '%3'")
                 .arg(range.location)
                 .arg(range.length)
                 .arg(replacement));
        if (replacement == "\n" && takesReturn) {
            note("send '" + view.text() + "'");
            return false;
        }
        return true;
    }
    void textViewDidChange(ui::TextView &view) override { note("didChange '" + view.text() + "'"); }
    void textViewDidChangeSelection(ui::TextView &view) override
    {
        note(QString("selection %1").arg(view.caretPosition()));
    }

private:
    // Returns true so that a "should" callback can log and consent in one expression.
    bool note(const QString &what)
    {
        log << what;
        return true;
    }
};

class TextViewTest : public TextInputTest
{
protected:
    void SetUp() override
    {
        TextInputTest::SetUp();
        view = add<ui::TextView>(QRectF(0, 100, 200, 60));
        view->setDelegate(&delegate);
    }
    std::shared_ptr<ui::TextView> view;
    RecordingViewDelegate delegate;
};

TEST_F(TextViewTest, EditsTellSelectionThenChange)
{
    view->becomeFirstResponder();
    type("a");
    press(Qt::Key_Left);
    // The selection moves before the change is told: typing puts the caret at 1, then "didChange"
    // follows. Left only moves the caret back to 0, so it adds a selection entry and no change.
    EXPECT_EQ(delegate.log,
        QStringList({ "shouldBegin", "didBegin", "shouldChange 0,0 'a'", "selection 1",
            "didChange 'a'", "selection 0" }));
}

TEST_F(TextViewTest, ReturnInsertsANewlineUnlessTheDelegateTakesIt)
{
    view->becomeFirstResponder();
    type("hi");
    press(Qt::Key_Return);
    EXPECT_EQ(view->text(), "hi\n");
    delegate.takesReturn = true;
    // Drops the entries of the first Return, so the comparison below holds the refused one alone.
    // Its range starts at 3, the length of "hi\n".
    delegate.log.clear();
    press(Qt::Key_Return);
    EXPECT_EQ(view->text(), "hi\n");
    EXPECT_EQ(delegate.log, QStringList({ "shouldChange 3,0 '\n'", "send 'hi\n'" }));
}

TEST_F(TextViewTest, NotEditableRefusesFocusAndEdits)
{
    view->setEditable(false);
    EXPECT_FALSE(view->becomeFirstResponder());
    // Inserted by a direct call, which needs no key event, so the refusal is checked apart from
    // the refused focus.
    view->insertText("x");
    EXPECT_EQ(view->text(), "");
}

TEST_F(TextViewTest, TextForReadingStartsAtItsTopWhateverItsSizeWhenSet)
{
    // Set before the view has its size (a zero width wraps every character).
    auto reader = std::make_shared<ui::TextView>();
    reader->setEditable(false);
    // The text has to be set before the frame: the other order would not show whether an offset
    // from the zero-width layout survives the resize.
    reader->setText(QString(200, QChar(u'字')));
    reader->setFrame(QRectF(0, 0, 200, 80));
    EXPECT_EQ(reader->contentOffsetY(), 0);
}

TEST_F(TextViewTest, GrowsAndScrollsToKeepTheCaretVisible)
{
    view->becomeFirstResponder();
    // Measured while the view is empty: even without text it asks for the height of one line.
    const qreal oneLine = view->contentSize().height();
    EXPECT_EQ(view->sizeThatFits(QSizeF(200, 0)).height(), oneLine);
    // Six lines, each ended by Return, leave the caret on an empty seventh line, beyond the view's
    // height of 60.
    for (int i = 0; i < 6; ++i) {
        type(QStringLiteral("第%1行").arg(i));
        press(Qt::Key_Return);
    }
    EXPECT_GT(view->contentSize().height(), view->bounds().height());
    // The fitting height is that of the whole content, not capped at the view's present height.
    EXPECT_EQ(view->sizeThatFits(QSizeF(200, 0)).height(), view->contentSize().height());
    // The caret's rectangle is compared with the visible height, so it has to be given with
    // scrolling already taken off.
    const QRectF caret = view->caretRect();
    EXPECT_GE(caret.top(), 0);
    EXPECT_LE(caret.bottom(), view->bounds().height());
    EXPECT_GT(view->contentOffsetY(), 0);
    press(Qt::Key_Home);
    EXPECT_EQ(view->contentOffsetY(), 0);
    // Down walks the lines.
    press(Qt::Key_Down);
    // Home went to the start of the whole text, not of the last line, so one Down lands at index
    // 4, just past the first line's three characters and its newline.
    EXPECT_EQ(view->caretPosition(), QStringLiteral("第0行\n").size());
}

TEST_F(TextViewTest, TheWheelScrollsALongTextWithinItsRange)
{
    view->setEditable(false);
    view->setText(QString(200, QChar(u'字')));
    const qreal bottom = view->contentSize().height() - view->bounds().height();
    // Leaves room for the step of 40 below to land unclamped; with a shorter text that check would
    // meet the bottom instead.
    ASSERT_GT(bottom, 100);
    const QPointF over(100, 130); // in the window, over the view
    EXPECT_TRUE(window->sendWheel(over, { 0, 40 }));
    EXPECT_EQ(view->contentOffsetY(), 40);
    EXPECT_TRUE(window->sendWheel(over, { 0, 5000 }));
    EXPECT_EQ(view->contentOffsetY(), bottom);
    EXPECT_FALSE(window->sendWheel(over, { 0, 60 })) << "at the end it goes on";
    EXPECT_TRUE(window->sendWheel(over, { 0, -5000 }));
    EXPECT_EQ(view->contentOffsetY(), 0);
}

TEST_F(TextViewTest, WrapsLongLinesAtItsWidth)
{
    view->setText(QString(80, QChar(0x4E2D)));
    const QSizeF fits = view->sizeThatFits(QSizeF(200, 0));
    // The line height is taken on ui::Font's layout device, not on the default one. More than
    // three such lines shows that the 80 characters wrapped.
    EXPECT_GT(fits.height(), 3 * QFontMetricsF(view->font(), ui::Font::layoutDevice()).height());
    const auto inset = view->textContainerInset();
    EXPECT_LE(view->caretRect(40).right(), 200 - inset.right);
}

} // namespace
