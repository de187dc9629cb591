/*
 * Types, composes, taps and presses keys in a text field and checks its text, its selection and
 * the order in which it tells others. Delegate questions, control events, the global text
 * notification and the keyboard's notes all go into one log, so a test can compare the order
 * across these channels. Tests clear that log after setting up when only later lines matter.
 * Questions are logged before they are answered, so a refused change leaves its question but no
 * event. The last tests look at drawn pixels instead, telling caret from text by colour.
 */
#include "TextInputTestSupport.h"

#include "Pasteboard.h"
#include "Snapshot.h"
#include "TextField.h"
#include "TextFieldDelegate.h"

#include <QFontMetricsF>

using namespace uitest;

namespace
{

// Writes down every question and event of a field, in order.
class RecordingFieldDelegate : public ui::TextFieldDelegate
{
public:
    QStringList log;
    // These flags turn single answers into refusals; a test may flip them in the middle of its
    // run.
    bool allowChange = true;
    bool allowEnd = true;
    bool allowReturn = true;

    bool textFieldShouldBeginEditing(ui::TextField &) override { return note("shouldBegin"); }
    void textFieldDidBeginEditing(ui::TextField &) override { note("didBegin"); }
    bool textFieldShouldEndEditing(ui::TextField &) override
    {
        // note() has to stand first: it returns true and the flag then decides. The other way
        // round, a refusal would skip the call and leave no line in the log.
        return note("shouldEnd") && allowEnd;
    }
    void textFieldDidEndEditing(ui::TextField &) override { note("didEnd"); }
    bool textFieldShouldChangeCharacters(
        ui::TextField &field, ui::TextRange range, const QString &replacement) override
    {
        // The text is read before the change is made, so the line shows the range against the old
        // text. The last two strings go in through one arg() call, so a percent sign in the
        // replacement is not taken for a placeholder.
        note(QString("shouldChange %1,%2 '%3' in '%4'")
                 .arg(range.location)
                 .arg(range.length)
                 .arg(replacement, field.text()));
        return allowChange;
    }
    bool textFieldShouldClear(ui::TextField &) override { return note("shouldClear"); }
    bool textFieldShouldReturn(ui::TextField &) override
    {
        return note("shouldReturn") && allowReturn;
    }

private:
    // Returns true so that a question can log and agree in one expression.
    bool note(const QString &what)
    {
        log << what;
        return true;
    }
};

class TextFieldTest : public TextInputTest
{
protected:
    void SetUp() override
    {
        TextInputTest::SetUp();
        field = add<ui::TextField>(QRectF(20, 100, 200, 30));
        field->setDelegate(&delegate);
        for (auto event :
            { ui::TextField::EditingEvent::DidBegin, ui::TextField::EditingEvent::Changed,
                ui::TextField::EditingEvent::DidEnd, ui::TextField::EditingEvent::PrimaryAction }) {
            subscriptions.push_back(field->onEditing(event, [this, event](ui::TextField &f) {
                // Indexed by the value of the event, so the names must stand in the order of the
                // EditingEvent values.
                static const char *names[]
                    = { "event:begin", "event:changed", "event:end", "event:primary" };
                delegate.log << QString("%1 '%2'").arg(names[int(event)], f.text());
            }));
        }
        // This observer is not tied to one field: it would also log changes of another input.
        subscriptions.push_back(ui::TextInput::observeTextDidChange(
            [this](ui::TextInput &) { delegate.log << "textDidChange"; }));
        subscriptions.push_back(ui::Keyboard::shared().observe([this](const auto &note) {
            delegate.log << QString("keyboard:") + keyboardNoteName(note.name);
        }));
    }

    std::shared_ptr<ui::TextField> field;
    RecordingFieldDelegate delegate;
    // Declared last and so destroyed first, because the callbacks write into the delegate's log.
    std::vector<ui::Subscription> subscriptions;
};

TEST_F(TextFieldTest, TypingAsksThenChangesThenTells)
{
    ASSERT_TRUE(field->becomeFirstResponder());
    delegate.log.clear();
    // The letters arrive as separate changes, each asked against the text the one before it left:
    // "b" goes in at 1 in "a".
    type("ab");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->caretPosition(), 2);
    EXPECT_EQ(delegate.log,
        QStringList({
            "shouldChange 0,0 'a' in ''",
            "event:changed 'a'",
            "textDidChange",
            "shouldChange 1,0 'b' in 'a'",
            "event:changed 'ab'",
            "textDidChange",
        }));
}

TEST_F(TextFieldTest, BeginAndEndEditingInThePlatformOrder)
{
    field->setText("x");
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(field->resignFirstResponder());
    // The log was not cleared after setText(), so this also shows that setting text from code
    // raises no change event.
    EXPECT_EQ(delegate.log,
        QStringList({
            "shouldBegin",
            "didBegin",
            "event:begin 'x'",
            "keyboard:willShow",
            "keyboard:willChangeFrame",
            "shouldEnd",
            "didEnd",
            "event:end 'x'",
        }));
    // The keyboard goes down at the next turn, unless another input takes it.
    advance(0);
    // Skips the eight lines compared above. Had the hide been announced while resigning, moving to
    // another field would make the keyboard go down and up.
    EXPECT_EQ(
        delegate.log.mid(8), QStringList({ "keyboard:willHide", "keyboard:willChangeFrame" }));
}

TEST_F(TextFieldTest, VetoLeavesTextAndCaretUnchanged)
{
    field->setText("hello");
    field->becomeFirstResponder();
    // The caret stands after "he", so typing asks for an insertion at 2 and Backspace for the one
    // character before it, at 1.
    field->setSelectedRange({ 2, 0 });
    delegate.allowChange = false;
    delegate.log.clear();

    type("X");
    press(Qt::Key_Backspace);
    commit(QStringLiteral("你"));
    EXPECT_EQ(field->text(), "hello");
    EXPECT_EQ(field->selectedRange(), (ui::TextRange { 2, 0 }));
    // The three questions are there without any event after them: a refused change is not
    // announced.
    EXPECT_EQ(delegate.log,
        QStringList({ "shouldChange 2,0 'X' in 'hello'", "shouldChange 1,1 '' in 'hello'",
            "shouldChange 2,0 '你' in 'hello'" }));
}

TEST_F(TextFieldTest, InputMethodCompositionCommitsChineseText)
{
    field->setText("ab");
    field->becomeFirstResponder();
    delegate.log.clear();

    // The composition is part of the text while it lasts. Each step replaces the marked range as a
    // whole, so "ni" asks for 2,1 (the old "n") and the commit for 2,2 (the old "ni").
    compose("n");
    compose("ni");
    EXPECT_TRUE(field->hasMarkedText());
    EXPECT_EQ(field->markedText(), "ni");
    EXPECT_EQ(field->markedRange(), (ui::TextRange { 2, 2 }));
    EXPECT_EQ(field->text(), "abni");
    commit(QStringLiteral("你"));
    EXPECT_FALSE(field->hasMarkedText());
    EXPECT_EQ(field->text(), QStringLiteral("ab你"));
    // Two letters and one Chinese character: the caret is back to plain text positions after the
    // marked text is gone.
    EXPECT_EQ(field->caretPosition(), 3);
    EXPECT_EQ(delegate.log,
        QStringList({
            "shouldChange 2,0 'n' in 'ab'",
            "event:changed 'abn'",
            "textDidChange",
            "shouldChange 2,1 'ni' in 'abn'",
            "event:changed 'abni'",
            "textDidChange",
            QStringLiteral("shouldChange 2,2 '你' in 'abni'"),
            QStringLiteral("event:changed 'ab你'"),
            "textDidChange",
        }));
}

TEST_F(TextFieldTest, CommitAndNewCompositionInOneEventAndCancel)
{
    field->becomeFirstResponder();
    compose("ni");
    // The commit is applied before the new composition: "你" takes the place of the marked "ni",
    // then "h" is inserted behind it and marked at 1.
    QInputMethodEvent both(QStringLiteral("h"), {});
    both.setCommitString(QStringLiteral("你"));
    window->sendInputMethod(&both);
    EXPECT_EQ(field->text(), QStringLiteral("你h"));
    EXPECT_EQ(field->markedRange(), (ui::TextRange { 1, 1 }));
    compose(""); // the input method dropped its composition
    EXPECT_EQ(field->text(), QStringLiteral("你"));
    EXPECT_FALSE(field->hasMarkedText());
}

TEST_F(TextFieldTest, ResigningKeepsTheCompositionAsText)
{
    field->becomeFirstResponder();
    compose("hao");
    // Losing the focus ends the marking but keeps the letters, so what the user saw stays in the
    // field.
    field->resignFirstResponder();
    EXPECT_EQ(field->text(), "hao");
    EXPECT_FALSE(field->hasMarkedText());
}

TEST_F(TextFieldTest, EditingKeysMoveSelectAndDeleteWholeCharacters)
{
    field->becomeFirstResponder();
    field->setText(QStringLiteral("a😀b"));
    // The caret starts at the end, position 4, as the emoji counts as two units. The first press
    // goes to 3, the second over the whole emoji to 1.
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(field->caretPosition(), 1); // over the emoji's two units at once
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(field->selectedRange(), (ui::TextRange { 1, 2 }));
    // With a selection, Backspace removes just that. After End there is none, and it takes the
    // character before the caret.
    press(Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "ab");
    press(Qt::Key_End);
    press(Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "a");
}

TEST_F(TextFieldTest, KeyboardTypeFiltersHardwareTyping)
{
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    field->becomeFirstResponder();
    // Characters the type does not admit are dropped one by one, and the rest of the typing goes
    // on.
    type("1a2-3");
    EXPECT_EQ(field->text(), "123");
    // The new type applies at once to a field being edited. It admits "+" and "#", drops "x" and
    // leaves the digits already there.
    field->setKeyboardType(ui::KeyboardType::PhonePad);
    type("+x#");
    EXPECT_EQ(field->text(), "123+#");
}

TEST_F(TextFieldTest, ReturnAsksThenSendsThePrimaryAction)
{
    field->becomeFirstResponder();
    delegate.log.clear();
    press(Qt::Key_Return);
    // Return was allowed and sent the primary action. Enter now asks the same question but stops
    // at the refusal.
    delegate.allowReturn = false;
    press(Qt::Key_Enter);
    EXPECT_EQ(delegate.log, QStringList({ "shouldReturn", "event:primary ''", "shouldReturn" }));
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextFieldTest, EndEditingIsRefusedUnlessForced)
{
    field->becomeFirstResponder();
    delegate.allowEnd = false;
    // The delegate's refusal is passed on as the result, and the focus stays. With the force
    // argument the same refusal no longer counts.
    EXPECT_FALSE(ui::TextInput::endEditing(*window));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(ui::TextInput::endEditing(*window, true));
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldTest, TapFocusesAndClearButtonClears)
{
    field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
    field->setText("abc");
    // The field has text but is not being edited, so the mode keeps the button away until the tap
    // below.
    EXPECT_FALSE(field->isClearButtonShown());
    window->tap(QPointF(21, 115)); // before the middle of the first letter
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->caretPosition(), 0);
    ASSERT_TRUE(field->isClearButtonShown());
    delegate.log.clear();
    // The button's rectangle is in the field's coordinates, while taps are given in the window's.
    const QRectF clear = field->convertRectTo(field->clearButtonRect(), nullptr);
    window->tap(clear.center());
    EXPECT_EQ(field->text(), "");
    // Clearing passes two questions: first whether to clear at all, then the ordinary change
    // question for the whole range 0,3.
    EXPECT_EQ(delegate.log,
        QStringList({ "shouldClear", "shouldChange 0,3 '' in 'abc'", "event:changed ''",
            "textDidChange" }));
}

TEST_F(TextFieldTest, CopyCutAndPasteUseTheClipboard)
{
    field->becomeFirstResponder();
    field->setText(QStringLiteral("复制这段"));
    field->setSelectedRange({ 0, 2 });
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ui::Pasteboard::general().string(), QStringLiteral("复制"));
    // The copy left the selection in place, so the cut takes the same two characters; pasting at
    // the end puts them behind the rest.
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("这段"));
    press(Qt::Key_End);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("这段复制"));
}

TEST_F(TextFieldTest, SecureEntryShowsDotsAndCaretFollowsText)
{
    field->setSecureTextEntry(true);
    field->becomeFirstResponder();
    const qreal emptyX = field->caretRect().x();
    type("pw");
    EXPECT_EQ(field->text(), "pw");
    // The caret must move with what is drawn, while text() and the position given to the input
    // method still count the real characters.
    EXPECT_GT(field->caretRect().x(), emptyX);
    EXPECT_EQ(field->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
}

TEST_F(TextFieldTest, LongTextScrollsToKeepTheCaretInside)
{
    field->becomeFirstResponder();
    // Sixty wide letters do not fit in 200 points, so the text has to scroll to keep the caret in
    // view.
    type(QString(60, 'w'));
    const QRectF caret = field->caretRect();
    EXPECT_LE(caret.right(), field->textRect().right() + 0.5);
    EXPECT_GE(caret.left(), field->textRect().left());
    // Going home must undo the scrolling, or the caret would lie far left of the text area.
    press(Qt::Key_Home);
    EXPECT_NEAR(field->caretRect().left(), field->textRect().left(), 1.0);
}

TEST_F(TextFieldTest, DestroyedFromItsDelegateWhileTyping)
{
    class Destroyer : public ui::TextFieldDelegate
    {
    public:
        std::shared_ptr<ui::TextField> *holder = nullptr;
        bool textFieldShouldChangeCharacters(
            ui::TextField &field, ui::TextRange, const QString &) override
        {
            // Gives up both the parent's hold and the fixture's pointer while the field is still
            // asking. The field reference must not be used after reset(), and answering true sends
            // the caller on along the path that would make the change.
            field.removeFromSuperview();
            holder->reset();
            return true;
        }
    } destroyer;
    destroyer.holder = &field;
    field->setDelegate(&destroyer);
    field->becomeFirstResponder();
    // Drops the logging callbacks, so only the destroyer takes part in the typing.
    subscriptions.clear();
    type("a"); // must not touch the dead field
    EXPECT_EQ(field, nullptr);
}

TEST_F(TextFieldTest, TheCaretKeepsAGapBeforeThePlaceholder)
{
    field->setPlaceholder(QStringLiteral("请输入"));
    field->setPlaceholderColor(Qt::black);
    field->setBackgroundColor(Qt::white);
    field->becomeFirstResponder();
    window->layoutIfNeeded();
    const QImage image = ui::snapshot(*window, 2);
    // Turns the field's frame from points into pixels of a picture drawn at scale 2.
    const QRect pixels
        = QRectF(field->frame().topLeft() * 2, field->frame().size() * 2).toAlignedRect();
    int lastCaret = -1;
    int firstInk = -1;
    // Walks the columns from left to right until the first dark one after the caret. The caret's
    // blue is tested first, and lastCaret moves on with each blue column, so it ends at the
    // caret's right edge.
    for (int x = pixels.left(); x <= pixels.right() && firstInk < 0; ++x) {
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 100) {
                lastCaret = x;
                break;
            }
            if (lastCaret >= 0 && c.lightness() < 160) {
                firstInk = x;
                break;
            }
        }
    }
    ASSERT_GE(lastCaret, 0) << "the caret is drawn";
    // Columns 10 and 12 differ by 2 and leave 11 blank. If no ink is found, firstInk stays -1 and
    // the check fails too.
    EXPECT_GE(firstInk - lastCaret, 2) << "a blank column between the caret and the first glyph";
}

// The columns of a field's picture that hold ink of the text (dark) and of
// the caret (the tint), left to right.
struct FieldInk {
    // Columns are counted in pixels of the whole picture, and -1 means that nothing of the kind
    // was found.
    int firstText = -1;
    int lastText = -1;
    int caret = -1;
};

// Expects dark text on a light background, since a dark background would count as text. The frame
// is used unconverted, so the field must lie directly in the window.
FieldInk inkOf(ui::Window &window, const ui::TextField &field)
{
    const QImage image = ui::snapshot(window, 2);
    const QRect pixels
        = QRectF(field.frame().topLeft() * 2, field.frame().size() * 2).toAlignedRect();
    FieldInk ink;
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 100) {
                // Overwritten by later columns, so this ends as the caret's rightmost one. Testing
                // for it first keeps the tint from counting as text.
                ink.caret = x;
            } else if (c.lightness() < 160) {
                if (ink.firstText < 0)
                    ink.firstText = x;
                ink.lastText = x;
            }
        }
    }
    return ink;
}

TEST_F(TextFieldTest, AnEmptyFieldsCaretStandsBeforeItsPlaceholderWhateverTheAlignment)
{
    field->setPlaceholder(QStringLiteral("#耀耀直播#来播点什么呢?"));
    field->setPlaceholderColor(Qt::black);
    field->setBackgroundColor(Qt::white);
    for (const Qt::Alignment alignment : { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight }) {
        SCOPED_TRACE(int(alignment));
        field->setTextAlignment(alignment);
        field->becomeFirstResponder();
        window->layoutIfNeeded();
        const FieldInk empty = inkOf(*window, *field);
        ASSERT_GE(empty.caret, 0) << "the caret is drawn";
        ASSERT_GE(empty.firstText, 0) << "the placeholder is drawn";
        EXPECT_LT(empty.caret, empty.firstText) << "not inside the placeholder";
        // Twelve pixels are six points, so a caret left at the field's edge beside a centred or
        // right-aligned placeholder fails here.
        EXPECT_LE(empty.firstText - empty.caret, 12) << "but right before it";
        // Ends the editing so that the next alignment is set on a field without focus.
        field->resignFirstResponder();
    }
}

TEST_F(TextFieldTest, TextSetBeforeTheFieldHasItsWidthShowsWholeOnceItHasIt)
{
    // Made without a frame, so the text is set before there is a width to lay it out in.
    auto remembered = std::make_shared<ui::TextField>();
    remembered->setText(QStringLiteral("13800000001"));
    remembered->setTextColor(Qt::black);
    remembered->setBackgroundColor(Qt::white);
    window->addSubview(remembered);
    remembered->setFrame(QRectF(20, 200, 200, 30));
    window->layoutIfNeeded();
    const FieldInk ink = inkOf(*window, *remembered);
    ASSERT_GE(ink.firstText, 0);
    // The field's left edge is at pixel 40, and the first digit must begin within 5 points of it.
    EXPECT_LE(ink.firstText, int(20 * 2 + 10)) << "from the field's left";
    const QFontMetricsF metrics(remembered->font());
    // The text has eleven digits but is measured against ten, as the ink is a little narrower than
    // the full advance of its glyphs.
    EXPECT_GT(ink.lastText - ink.firstText, metrics.horizontalAdvance("1380000000") * 2)
        << "every digit, not a dot";
}

} // namespace
