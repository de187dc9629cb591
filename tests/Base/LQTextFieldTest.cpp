/*
 * Checks a single-line field with a length limit and an optional underline cursor. Keys and
 * input-method events go through the window to the focused field, which cuts the text after a
 * change by deleting backwards from the caret. A limit counts a Chinese character as 2 and a Latin
 * letter as 1, and it waits while a composition is open.
 */
#include "TextInputTestSupport.h"

#include "LQTextField.h"
#include "TextFieldDelegate.h"

namespace
{

class LQTextFieldTest : public uitest::TextInputTest
{
protected:
    void SetUp() override
    {
        TextInputTest::SetUp();
        field = std::make_shared<LQTextField>(QRectF(10, 10, 200, 40));
        window->addSubview(field);
        field->becomeFirstResponder();
    }
    std::shared_ptr<LQTextField> field;
};

TEST_F(LQTextFieldTest, DeletesBackwardsFromTheCaretUntilItFits)
{
    field->setTextMaxLength(4);
    type("ab");
    commit(QStringLiteral("你好"));
    // "ab你好" counts 2 + 4 = 6, over the limit of 4; one deletion brings it to exactly 4.
    EXPECT_EQ(field->text(), QStringLiteral("ab你"));
    EXPECT_EQ(field->textLength(), 4);
    // With the caret after "a", the typed Z gives "aZb你", which counts 5, and the character before
    // the caret is that same Z.
    field->setSelectedRange({ 1, 0 });
    type("Z"); // the typed letter goes again: deletion runs from the caret
    EXPECT_EQ(field->text(), QStringLiteral("ab你"));
}

TEST_F(LQTextFieldTest, CompositionIsCutOnlyOnceCommitted)
{
    field->setTextMaxLength(6);
    compose("zhongguoren");
    EXPECT_EQ(field->text(), "zhongguoren");
    // Four characters count 8 against a limit of 6, so the last one goes.
    commit(QStringLiteral("中国人民"));
    EXPECT_EQ(field->text(), QStringLiteral("中国人"));
    compose("a");
    field->unmarkText(); // committing as it stands also counts
    EXPECT_EQ(field->text(), QStringLiteral("中国人"));
}

TEST_F(LQTextFieldTest, NegativeAndZeroLimitsNeverCut)
{
    field->setTextMaxLength(-1);
    type("abcdefghijkl");
    EXPECT_EQ(field->text(), "abcdefghijkl");
    field->setTextMaxLength(3);
    // The short-lived limit of 3 did not cut the twelve letters: setting a limit alone changes no
    // text.
    field->setTextMaxLength(0);
    type("m");
    EXPECT_EQ(field->text(), "abcdefghijklm");
}

TEST_F(LQTextFieldTest, StopsWhenNothingMoreCanBeDeleted)
{
    field->setTextMaxLength(2);
    field->setText("abcdef");
    // Nothing stands before the caret, so backward deletion can make no progress and the loop has
    // to give up.
    field->setSelectedRange({ 0, 0 });
    field->textFiledEditChanged(); // must not loop
    EXPECT_EQ(field->text(), "abcdef");

    class Refuser : public ui::TextFieldDelegate
    {
        bool textFieldShouldChangeCharacters(
            ui::TextField &, ui::TextRange, const QString &r) override
        {
            // A deletion arrives as an empty replacement, so this delegate blocks every cut while
            // letting typing through.
            return !r.isEmpty();
        }
    } refuser;
    field->setDelegate(&refuser);
    field->setSelectedRange({ 6, 0 });
    field->textFiledEditChanged();
    EXPECT_EQ(field->text(), "abcdef");
    // Must be detached before the test ends, since the local delegate dies before the field does.
    field->setDelegate(nullptr);
    field->textFiledEditChanged();
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(LQTextFieldTest, UnderlineCursorBlinksFollowsAndGoes)
{
    field->resignFirstResponder();
    field->setTextCursorType(LQTextField::TextCursorUnderline);
    field->setTextCursorType(LQTextField::TextCursorUnderline); // registers once
    field->becomeFirstResponder();
    ui::View *cursor = field->cursorImage();
    ASSERT_NE(cursor, nullptr);
    // The line ends at 37 + 1 = 38, two points above the bottom of the 40-point field.
    EXPECT_EQ(cursor->frame(), QRectF(0, 37, 30, 1));
    EXPECT_EQ(field->tintColor().alpha(), 0); // the platform caret is hidden
    EXPECT_FALSE(cursor->isHidden());
    advance(600);
    EXPECT_TRUE(cursor->isHidden());
    advance(600);
    EXPECT_FALSE(cursor->isHidden());

    type("abc");
    EXPECT_NEAR(cursor->frame().x(), field->caretRect().x(), 0.01);
    type(QString(40, 'w'));
    // The caret runs far to the right, but the 30-point cursor stops at 170 to stay inside the
    // field.
    EXPECT_LE(cursor->frame().x(), 200 - 30);

    field->resignFirstResponder();
    EXPECT_EQ(field->cursorImage(), nullptr);
}

} // namespace
