/*
 * Checks a multi-line view with a length limit, a placeholder and a delegate. After a change the
 * text is cut from its end, unlike the single-line field, which deletes at the caret. The delegate
 * records the text of each change it hears about and can refuse newlines, so the tests see both
 * what the view holds and what it reported.
 */
#include "TextInputTestSupport.h"

#include "LQTextView.h"
#include "LQTextViewDelegate.h"
#include "Pasteboard.h"
#include "TextField.h"

namespace
{

class CountingDelegate : public LQTextViewDelegate
{
public:
    QStringList changes;
    bool refuseNewlines = false;
    void textViewDidChange(LQTextView &view) override { changes << view.text(); }
    bool textView(LQTextView &, ui::TextRange, const QString &replacement) override
    {
        // False keeps the replacement out; this happens just when refusal is switched on and the
        // text holds a newline.
        return !(refuseNewlines && replacement.contains('\n'));
    }
};

class LQTextViewTest : public uitest::TextInputTest
{
protected:
    void SetUp() override
    {
        TextInputTest::SetUp();
        view = std::make_shared<LQTextView>(QRectF(0, 0, 300, 80));
        window->addSubview(view);
        view->setLqdelegate(&delegate);
        view->becomeFirstResponder();
    }
    std::shared_ptr<LQTextView> view;
    CountingDelegate delegate;
};

TEST_F(LQTextViewTest, CutsFromTheEndAndSwallowsThatChange)
{
    view->setTextMaxLength(10);
    type("abcdefghij");
    EXPECT_EQ(delegate.changes.size(), 10);
    type("k");
    EXPECT_EQ(view->text(), "abcdefghij");
    // The eleventh letter was inserted and cut again, and the delegate was not told, so the count
    // stays at 10.
    EXPECT_EQ(delegate.changes.size(), 10);
    EXPECT_EQ(view->textLength(), 10);

    // Typing in the middle keeps the typed letter and drops the last one.
    view->setSelectedRange({ 2, 0 });
    // Gives "abXcdefghij", 11 long; the cut takes the j at the end, not the new X.
    type("X");
    EXPECT_EQ(view->text(), "abXcdefghi");
}

TEST_F(LQTextViewTest, PastedChineseIsCutToWholeCharacters)
{
    view->setTextMaxLength(10);
    ui::Pasteboard::general().setString(QStringLiteral("一二三四五六七八九十十一"));
    view->paste();
    // Each of these characters counts 2, so five of them fill the limit of 10.
    EXPECT_EQ(view->text(), QStringLiteral("一二三四五"));
    view->setText("");
    view->setTextMaxLength(5);
    // "ab" counts 2 and the emoji 4, together 6 against a limit of 5, so the emoji goes as a
    // whole.
    ui::Pasteboard::general().setString(QStringLiteral("ab😀cd"));
    view->paste();
    EXPECT_EQ(view->text(), "ab"); // the emoji would need 4 more bytes, never half of it
}

TEST_F(LQTextViewTest, NothingIsCutWhileComposingButAtTheCommit)
{
    view->setTextMaxLength(4);
    type("a");
    compose("nihaoma");
    EXPECT_EQ(view->text(), "anihaoma");
    EXPECT_EQ(view->textLength(), 8);
    commit(QStringLiteral("你好吗"));
    // "a你好吗" counts 7 and "a你好" still 5, so two characters are dropped, leaving 3 of the allowed
    // 4.
    EXPECT_EQ(view->text(), QStringLiteral("a你"));
    EXPECT_FALSE(view->hasMarkedText());
}

TEST_F(LQTextViewTest, NoLimitAtZeroOrBelow)
{
    for (qint64 limit : { 0, -5 }) {
        // Emptied for each limit, or the second round would append to the first one's letters.
        view->setText("");
        view->setTextMaxLength(limit);
        type("abcdefghijklmnop");
        EXPECT_EQ(view->text(), "abcdefghijklmnop") << limit;
    }
}

TEST_F(LQTextViewTest, PlaceholderFollowsUserChangesAndSitsBesideTheInset)
{
    view->setPlaceholder(QStringLiteral("说点什么吧"));
    ui::TextField *placeholder = view->placeholderField();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->isHidden());
    const auto inset = view->textContainerInset();
    EXPECT_EQ(placeholder->frame().x(), inset.left + 3);
    EXPECT_EQ(placeholder->frame().y(), inset.top);
    EXPECT_EQ(placeholder->font(), view->font());
    type("a");
    EXPECT_TRUE(placeholder->isHidden());
    press(Qt::Key_Backspace);
    EXPECT_FALSE(placeholder->isHidden());

    // The cut comes after the placeholder was decided: an emptied view
    // shows it again only at the next change.
    view->setTextMaxLength(1);
    // The character counts 2 against a limit of 1, so it is inserted, hides the placeholder and is
    // then removed.
    type(QStringLiteral("你"));
    EXPECT_EQ(view->text(), "");
    EXPECT_TRUE(placeholder->isHidden());
}

TEST_F(LQTextViewTest, RefusedNewlineIsNotInserted)
{
    delegate.refuseNewlines = true;
    type("hi");
    // The Return key reaches the delegate as a replacement containing a newline, which it turns
    // down.
    press(Qt::Key_Return);
    EXPECT_EQ(view->text(), "hi");
}

} // namespace
