/*
 * Drives the shared on-screen keyboard through real inputs in a test window and checks what it
 * announces, where it stands and what its keys type. Focusing or resigning an input starts a
 * slide. The fixture's observer stores the notifications in arrival order, and advance() moves
 * time on so that the slide can finish. The "will" notes of a show come at once and the "did"
 * notes after the slide, so a test reads the first before advancing and the second after it. The
 * keyboard is one shared object, so its state carries over from step to step within a test.
 */
#include "TextInputTestSupport.h"

#include "KeyboardView.h"
#include "Snapshot.h"
#include "TextField.h"
#include "TextFieldDelegate.h"
#include "TextView.h"

#include <QDir>

using namespace uitest;

namespace
{

using Name = ui::KeyboardNotification::Name;

constexpr qreal kScreenW = 375;
constexpr qreal kScreenH = 667;
// Both places have the same size and differ only in their top: 667, just below the screen, against
// 667 - 216 = 451.
const QRectF kHidden(0, kScreenH, kScreenW, 216);
const QRectF kShown(0, kScreenH - 216, kScreenW, 216);

class KeyboardTest : public TextInputTest
{
protected:
    // The observer is registered before any input gets focus, so notes[0] is the first
    // announcement a test causes.
    void SetUp() override
    {
        TextInputTest::SetUp();
        field = add<ui::TextField>(QRectF(10, 100, 200, 30));
        other = add<ui::TextField>(QRectF(10, 140, 200, 30));
        observation = ui::Keyboard::shared().observe(
            [this](const ui::KeyboardNotification &note) { notes.push_back(note); });
    }

    // Reduces the notes to their names in order of arrival, so one comparison catches a missing,
    // extra or misplaced notification.
    QStringList names() const
    {
        QStringList list;
        for (const auto &note : notes)
            list << keyboardNoteName(note.name);
        return list;
    }

    // Taps a drawn key where a finger would, through the window's touches.
    void tapKey(const QString &title)
    {
        const auto point = ui::Keyboard::shared().keyPoint(title);
        // keyPoint() gives nothing for a key that is not drawn, so this check must come before the
        // point is used. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(point) << title.toStdString();
        window->touchDown(1, *point);
        window->touchUp(1, *point);
    }
    ui::KeyboardView &keys() const { return *ui::Keyboard::shared().keysView(); }

    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<ui::TextField> other;
    std::vector<ui::KeyboardNotification> notes;
    // Declared after notes and so destroyed before it, as the callback writes into that vector.
    ui::Subscription observation;
};

TEST_F(KeyboardTest, ShowAndHideCarryFramesAndDuration)
{
    field->becomeFirstResponder();
    // No time has passed yet: the announcement is made inside becomeFirstResponder(), which lets a
    // screen react before the keyboard moves.
    ASSERT_EQ(names(), QStringList({ "willShow", "willChangeFrame" }));
    EXPECT_EQ(notes[0].beginFrame, kHidden);
    EXPECT_EQ(notes[0].endFrame, kShown);
    EXPECT_DOUBLE_EQ(notes[0].durationSec, 0.25);
    EXPECT_EQ(notes[0].curve, ui::KeyboardNotification::Curve::EaseInOut);
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());

    advance(120); // half way the area is between both places
    const QRectF middle = ui::Keyboard::shared().containerView()->frame();
    EXPECT_GT(middle.top(), kShown.top());
    EXPECT_LT(middle.top(), kHidden.top());
    EXPECT_EQ(notes.size(), 2u);
    // 120 + 140 = 260 ms, just past the 250 ms of the slide, so the "did" pair is due.
    advance(140);
    ASSERT_EQ(names(), QStringList({ "willShow", "willChangeFrame", "didShow", "didChangeFrame" }));
    EXPECT_EQ(notes[2].beginFrame, kHidden);
    EXPECT_EQ(notes[2].endFrame, kShown);
    EXPECT_EQ(ui::Keyboard::shared().containerView()->frame(), kShown);
    EXPECT_EQ(ui::Keyboard::shared().containerView()->superview(), window.get());

    notes.clear();
    field->resignFirstResponder();
    advance(300);
    ASSERT_EQ(names(), QStringList({ "willHide", "willChangeFrame", "didHide", "didChangeFrame" }));
    EXPECT_EQ(notes[0].beginFrame, kShown);
    EXPECT_EQ(notes[0].endFrame, kHidden);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    // The container is in the window only while the keyboard is up or sliding; once hidden it has
    // no superview.
    EXPECT_EQ(ui::Keyboard::shared().containerView()->superview(), nullptr);
}

TEST_F(KeyboardTest, MovingToAnotherFieldKeepsTheKeyboardUp)
{
    field->becomeFirstResponder();
    advance(300);
    notes.clear();
    other->becomeFirstResponder();
    advance(300);
    // Moving on re-announces the same place; it never hides in between.
    ASSERT_EQ(names(), QStringList({ "willShow", "willChangeFrame", "didShow", "didChangeFrame" }));
    // Begin and end are the same frame, so an observer that computes a shift from them gets zero.
    EXPECT_EQ(notes[0].beginFrame, kShown);
    EXPECT_EQ(notes[0].endFrame, kShown);
    EXPECT_EQ(ui::Keyboard::shared().client(), other.get());
}

TEST_F(KeyboardTest, InputViewTakesTheKeyboardsPlaceWithItsHeightAndSwaps)
{
    auto emotions = std::make_shared<ui::View>(QRectF(0, 0, 375, 216));
    auto photos = std::make_shared<ui::View>(QRectF(0, 0, 375, 120));
    // A hidden zero-size field only carries the panel.
    auto carrier = add<ui::TextView>(QRectF(0, 0, 0, 0));
    carrier->setHidden(true);
    carrier->setInputView(emotions);
    // Neither being hidden nor having no size keeps an input from becoming first responder, which
    // is what lets it carry a panel.
    ASSERT_TRUE(carrier->becomeFirstResponder());
    advance(300);
    EXPECT_EQ(emotions->superview(), ui::Keyboard::shared().containerView());
    EXPECT_EQ(notes.back().endFrame, kShown);

    notes.clear();
    carrier->setInputView(photos);
    // The input stays first responder through the swap, so no hide is announced. The area takes
    // the height of the new view: 120 puts its top at 667 - 120 = 547.
    carrier->reloadInputViews();
    const QRectF photoFrame(0, kScreenH - 120, kScreenW, 120);
    ASSERT_EQ(names(), QStringList({ "willShow", "willChangeFrame" }));
    EXPECT_EQ(notes[0].beginFrame, kShown);
    EXPECT_EQ(notes[0].endFrame, photoFrame);
    // The views change places at once, while the container still needs the slide to reach its new
    // height.
    EXPECT_EQ(emotions->superview(), nullptr);
    EXPECT_EQ(photos->superview(), ui::Keyboard::shared().containerView());
    advance(300);
    EXPECT_EQ(ui::Keyboard::shared().containerView()->frame(), photoFrame);
    EXPECT_EQ(notes.back().name, Name::DidChangeFrame);

    // Back to the keys: the drawn keyboard at 216 again.
    notes.clear();
    // Without an input view of its own the input falls back to the drawn keys and their height.
    carrier->setInputView(nullptr);
    carrier->reloadInputViews();
    EXPECT_EQ(notes[0].beginFrame, photoFrame);
    EXPECT_EQ(notes[0].endFrame, kShown);
}

TEST_F(KeyboardTest, KeysTypedWhileAnUnseenInputHoldsAPanelGoToTheInputBesideIt)
{
    // A chat bar: the box one types in, and a zero-size input that holds the
    // emotion panel in the keyboard's place.
    auto bar = add<ui::View>(QRectF(0, 400, 375, 50));
    auto box = std::make_shared<ui::TextView>(QRectF(10, 5, 300, 40));
    auto holder = std::make_shared<ui::TextView>(QRectF());
    bar->addSubview(holder);
    bar->addSubview(box);
    holder->setInputView(std::make_shared<ui::View>(QRectF(0, 0, 375, 216)));
    ASSERT_TRUE(holder->becomeFirstResponder());

    // Both letters must land in the box, so the first key has to move the focus and still be
    // typed. Backspace then takes the "i" and the commit adds to "h", which gives "h好".
    type("hi");
    EXPECT_TRUE(box->isFirstResponder()) << "the box takes over as a tap on it would";
    press(Qt::Key_Backspace);
    commit(QStringLiteral("好"));
    EXPECT_EQ(box->text(), QStringLiteral("h好"));
    EXPECT_EQ(holder->text(), QString());

    // Keys that edit nothing leave the panel where it is.
    holder->becomeFirstResponder();
    press(Qt::Key_Left);
    EXPECT_TRUE(holder->isFirstResponder());

    // An input that can be seen keeps its own keys, whatever stands in for its keyboard.
    field->setInputView(std::make_shared<ui::View>(QRectF(0, 0, 375, 216)));
    field->becomeFirstResponder();
    type("x");
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->text(), QStringLiteral("x"));
}

TEST_F(KeyboardTest, AccessoryAddsItsHeightOnTop)
{
    auto bar = std::make_shared<ui::View>(QRectF(0, 0, 375, 44));
    field->setInputAccessoryView(bar);
    field->becomeFirstResponder();
    // 216 for the keys and 44 for the accessory make 260, so the top rises to 667 - 260 = 407.
    EXPECT_EQ(notes[0].endFrame, QRectF(0, kScreenH - 260, kScreenW, 260));
    advance(300);
    // This frame is in the container's coordinates: the accessory takes the top 44 points and the
    // keys follow below.
    EXPECT_EQ(bar->frame(), QRectF(0, 0, kScreenW, 44));
}

TEST_F(KeyboardTest, HideInTheMiddleOfTheSlideStartsWhereItIsDrawn)
{
    field->becomeFirstResponder();
    advance(100);
    // Read before resigning, as this is the place the hide has to start from; starting from kShown
    // would make the keyboard jump.
    const qreal drawnTop = ui::Keyboard::shared().containerView()->frame().top();
    field->resignFirstResponder();
    // Resigning only schedules the hide, so one turn without any elapsed time is needed before it
    // is announced.
    advance(0);
    // Skips the "will" pair of the show. The hide follows it directly, so the interrupted show
    // never reports a "did".
    ASSERT_EQ(names().mid(2), QStringList({ "willHide", "willChangeFrame" }));
    EXPECT_DOUBLE_EQ(notes[2].beginFrame.top(), drawnTop);
    advance(300);
    EXPECT_EQ(names().mid(4), QStringList({ "didHide", "didChangeFrame" }));
}

TEST_F(KeyboardTest, FieldGoneWhileServedTakesTheKeyboardDown)
{
    field->becomeFirstResponder();
    advance(300);
    // The field is dropped without resignFirstResponder(), so the keyboard has to find out by
    // itself that its client is gone.
    field->removeFromSuperview();
    field.reset();
    advance(300);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(notes.back().name, Name::DidChangeFrame);
    EXPECT_EQ(notes.back().endFrame, kHidden);
}

TEST_F(KeyboardTest, AKeyIsPressedWhileTheFingerIsOnItAndTypedWhenItLifts)
{
    field->becomeFirstResponder();
    advance(300);
    const QPointF q = *ui::Keyboard::shared().keyPoint("q");
    const QPointF w = *ui::Keyboard::shared().keyPoint("w");
    window->touchDown(1, q);
    ASSERT_TRUE(keys().pressedKey());
    EXPECT_EQ(keys().pressedKey()->title, "q");
    EXPECT_EQ(field->text(), "");
    // The pressed key is drawn in the pressed colour.
    const QRectF pressed = keys().convertRectTo(keys().pressedKey()->rect, nullptr);
    // The picture has two pixels to a point, hence the doubled centre. The sample is taken 24
    // pixels, or 12 points, to the right of it, away from the middle of the key.
    const QImage image = ui::snapshot(*window);
    EXPECT_EQ(image.pixelColor((pressed.center() * 2).toPoint() + QPoint(24, 0)),
        QColor(0x8E, 0x95, 0xA1));
    window->touchMove(1, w); // sliding to the next key moves the press
    EXPECT_EQ(keys().pressedKey()->title, "w");
    window->touchUp(1, w);
    EXPECT_EQ(keys().pressedKey(), nullptr);
    EXPECT_EQ(field->text(), "w");
}

TEST_F(KeyboardTest, TappedKeysTypeAsTheHardwareKeyboardDoes)
{
    struct Case {
        ui::KeyboardType type;
        QStringList taps;
        // An empty string marks a case in which some key cannot be reached; the text of such a
        // case is not compared.
        QString typed;
    } const cases[] = {
        { ui::KeyboardType::Default, { "a", "1" /* not on the letters */ }, {} },
        // Shift shows capitals for one letter, then the small ones again.
        { ui::KeyboardType::Default,
            { "⇧", "H", "i", "空格", "123", "4", "2", "⌫", "ABC", "o", "k" }, "Hi 4ok" },
        { ui::KeyboardType::NumberPad, { "1", "3", "8", "0", "⌫", "9" }, "1389" },
        { ui::KeyboardType::PhonePad, { "+", "8", "6" }, "+86" },
    };
    for (const Case &c : cases) {
        // Each case starts with an empty field and sets the type before the focus, so the keyboard
        // comes up with the right keys. The resign and the wait at the end of the loop take it
        // down again for the next case.
        field->setText({});
        field->setKeyboardType(c.type);
        field->becomeFirstResponder();
        advance(300);
        bool reachedEveryKey = true;
        // Looks up each key just before its tap, because taps such as "123" and "ABC" change which
        // keys are drawn. In the second case "42" loses its 2 to "⌫", which leaves "Hi 4" before
        // "ok".
        for (const QString &title : c.taps) {
            if (!ui::Keyboard::shared().keyPoint(title)) {
                reachedEveryKey = false;
                break;
            }
            tapKey(title);
        }
        EXPECT_EQ(reachedEveryKey, !c.typed.isEmpty()) << c.taps.join(' ').toStdString();
        if (reachedEveryKey) {
            EXPECT_EQ(field->text(), c.typed) << c.taps.join(' ').toStdString();
        }
        field->resignFirstResponder();
        advance(300);
    }
}

TEST_F(KeyboardTest, TheReturnKeyCarriesItsLabelAndReturns)
{
    struct Returns : ui::TextFieldDelegate {
        int count = 0;
        // Counts the call and answers true in one expression, as the raised count is above zero.
        bool textFieldShouldReturn(ui::TextField &) override { return ++count > 0; }
    } delegate;
    field->setDelegate(&delegate);
    field->setReturnKeyType(ui::ReturnKeyType::Go);
    field->becomeFirstResponder();
    advance(300);
    // The label for Go replaces the usual one, so a key with the old title can no longer be found.
    EXPECT_FALSE(ui::Keyboard::shared().keyPoint("换行"));
    tapKey("前往");
    EXPECT_EQ(delegate.count, 1);
    // The delegate is a local and dies before the fixture's field, so the field must let go of it
    // here.
    field->setDelegate(nullptr);
}

TEST_F(KeyboardTest, TabAndBackTabMoveBetweenInputsInReadingOrder)
{
    field->becomeFirstResponder();
    press(Qt::Key_Tab);
    EXPECT_TRUE(other->isFirstResponder());
    press(Qt::Key_Tab); // from the last back to the first
    EXPECT_TRUE(field->isFirstResponder());
    // Going backwards from the first input wraps to the last, the mirror of the Tab above.
    press(Qt::Key_Backtab);
    EXPECT_TRUE(other->isFirstResponder());
    // The keys that move the focus must not leave a tab character in either text.
    EXPECT_EQ(field->text() + other->text(), "");
}

TEST_F(KeyboardTest, AnInputTakenOutOfTheWindowWithItsScreenStopsEditing)
{
    // As when the login screen is popped while its field has the keyboard.
    auto page = add<ui::View>(QRectF(0, 0, 375, 300));
    auto input = std::make_shared<ui::TextField>(QRectF(10, 10, 200, 30));
    page->addSubview(input);
    input->becomeFirstResponder();
    advance(300);
    // Only the parent is removed and the input itself is still alive here, so losing the window
    // has to end the editing. That happens at once, while the keyboard needs time to slide away.
    page->removeFromSuperview();
    EXPECT_FALSE(input->isFirstResponder());
    advance(300);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

// A screen that keeps its input bar on top of the keyboard, as chat screens do.
class BarScreen : public ui::View
{
public:
    static constexpr qreal kBarHeight = 50;

    BarScreen()
        : View(QRectF(0, 0, 375, 667))
    {
        setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
        bar = std::make_shared<ui::View>(QRectF(0, 667 - kBarHeight, 375, kBarHeight));
        bar->setBackgroundColor(QColor(0x21, 0x22, 0x23));
        input = std::make_shared<ui::TextField>(QRectF(10, 8, 300, 34));
        input->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
        input->setPlaceholder(QStringLiteral("说点什么..."));
        input->setReturnKeyType(ui::ReturnKeyType::Send);
        bar->addSubview(input);
        addSubview(bar);
        // Stores where the keyboard will end up, not where it is drawn during the slide. The bar
        // moves only when layoutBar() is called afterwards.
        observation = ui::Keyboard::shared().observe([this](const ui::KeyboardNotification &note) {
            if (note.name == ui::KeyboardNotification::Name::WillChangeFrame)
                keyboardTop = note.endFrame.top();
        });
    }

    // Puts the bar's bottom edge on the stored top: with the keyboard up, 451 - 50 = 401.
    void layoutBar() { bar->setFrame(QRectF(0, keyboardTop - kBarHeight, 375, kBarHeight)); }

    std::shared_ptr<ui::View> bar;
    std::shared_ptr<ui::TextField> input;
    // Starts at the screen's bottom, so a layout before any keyboard note leaves the bar where the
    // constructor put it.
    qreal keyboardTop = 667;
    ui::Subscription observation;
};

TEST_F(KeyboardTest, ScreenLiftsItsBarAboveTheKeyboard)
{
    auto screen = std::make_shared<BarScreen>();
    window->addSubview(screen);
    screen->input->becomeFirstResponder();
    // Can follow the focus directly, since the new frame has been announced by then.
    screen->layoutBar();
    advance(300);
    EXPECT_EQ(screen->bar->frame(), QRectF(0, 667 - 216 - 50, 375, 50));
    EXPECT_EQ(screen->bar->frame().bottom(), ui::Keyboard::shared().frame().top());
    compose(QStringLiteral("ni"));
    commit(QStringLiteral("你好"));
    const QImage image = ui::snapshot(*window);
    image.save(QDir::temp().filePath("lq_keyboard_bar.png")); // for a look
    // The bar's dark colour sits right above the keyboard's light grey.
    EXPECT_EQ(image.pixelColor(2, int((667 - 216 - 2) * 2)), QColor(0x21, 0x22, 0x23));
    // The two samples lie 2 points above and below the edge at 451, in pixel rows 898 and 906.
    // Column 2 is one point from the left, clear of the input, which starts at 10.
    EXPECT_EQ(image.pixelColor(2, int((667 - 216 + 2) * 2)), QColor(0xD1, 0xD3, 0xD9));

    screen->input->resignFirstResponder();
    // Unlike on the way up, the wait must come before the layout: the hide is announced a turn
    // later, and until then keyboardTop still holds 451.
    advance(300);
    screen->layoutBar();
    EXPECT_EQ(screen->bar->frame(), QRectF(0, 667 - 50, 375, 50));
}

} // namespace
