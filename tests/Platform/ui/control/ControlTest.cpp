/*
 * Sends touches through a window to buttons, switches and page controls, and checks which control
 * events come out and in what order. Other tests work on controls directly: how a button picks and
 * places its content, how image views and activity indicators step with the clock, and where
 * content modes put an image. The event tests share one log, filled by handlers that record()
 * attaches, so they clear it between phases. Time moves only by advance(), which is relative to
 * the current moment.
 */
#include "UiTestSupport.h"

#include "ActivityIndicator.h"
#include "Button.h"
#include "ImageView.h"
#include "Label.h"
#include "PageControl.h"
#include "Switch.h"
#include "TapGestureRecognizer.h"

using namespace uitest;
using ui::Button;
using ui::Control;

namespace
{

class ControlTest : public UiTest
{
protected:
    // Names of the events in the order they fired. Controls recorded in the same test write to the
    // same list.
    QStringList events;
    void record(Control &control)
    {
        const struct {
            unsigned event;
            const char *name;
        } names[] = { { Control::TouchDown, "down" }, { Control::TouchUpInside, "upInside" },
            { Control::TouchUpOutside, "upOutside" }, { Control::TouchDragExit, "exit" },
            { Control::TouchDragEnter, "enter" }, { Control::TouchCancel, "cancel" },
            { Control::ValueChanged, "value" } };
        // The handler copies the name pointer, since the array is gone when record() returns. The
        // pointer stays good because it refers to a string literal.
        for (const auto &n : names)
            control.addTarget(n.event, [this, name = n.name](Control &) { events << name; });
    }
};

TEST_F(ControlTest, ButtonFiresOnTouchUpInsideOnly)
{
    auto button = add<Button>(QRectF(100, 100, 80, 40));
    record(*button);
    window->tap(QPointF(120, 110));
    EXPECT_EQ(events, QStringList({ "down", "upInside" }));

    events.clear();
    window->touchDown(1, QPointF(120, 110));
    EXPECT_TRUE(button->isHighlighted());
    // The button ends at y = 140, so 400 is far outside. The highlight goes as the finger leaves,
    // and lifting there gives upOutside in place of upInside.
    window->touchMove(1, QPointF(120, 400));
    EXPECT_FALSE(button->isHighlighted());
    window->touchUp(1, QPointF(120, 400));
    EXPECT_EQ(events, QStringList({ "down", "exit", "upOutside" }));

    events.clear();
    // A disabled button reports nothing, not even the touch down.
    button->setEnabled(false);
    window->tap(QPointF(120, 110));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ControlTest, RecogniserOnAnAncestorCancelsTheButtonsTouch)
{
    auto panel = add(QRectF(0, 0, 300, 300));
    auto button = add<Button>(QRectF(10, 10, 80, 40), panel.get());
    record(*button);
    // The button sees the touch first, so "down" is logged. When the panel's recogniser accepts
    // the tap, the button's touch is cancelled and upInside never fires.
    panel->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
    window->tap(QPointF(20, 20));
    EXPECT_EQ(events, QStringList({ "down", "cancel" }));
}

TEST_F(ControlTest, ButtonContentFollowsItsState)
{
    Button button(QRectF(0, 0, 120, 44));
    button.setTitle("Follow");
    // Title and colour are looked up separately for a state. Selected has its own title but no
    // colour, Highlighted the reverse, so each state takes one value of its own and one from
    // normal.
    button.setTitle("Following", Control::Selected);
    button.setTitleColor(Qt::red);
    button.setTitleColor(Qt::blue, Control::Highlighted);
    EXPECT_EQ(button.titleLabel()->text(), "Follow");
    button.setHighlighted(true);
    EXPECT_EQ(button.titleLabel()->textColor(), QColor(Qt::blue));
    EXPECT_EQ(button.titleLabel()->text(), "Follow"); // falls back to normal
    button.setHighlighted(false);
    button.setSelected(true);
    EXPECT_EQ(button.titleLabel()->text(), "Following");
    EXPECT_EQ(button.titleLabel()->textColor(), QColor(Qt::red));
    button.setSelected(false);
    button.setEnabled(false);
    EXPECT_EQ(button.currentTitle(), "Follow");
}

TEST_F(ControlTest, ButtonSizesToItsContentAndPlacesImageBeforeTitle)
{
    QImage icon(20, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::black);
    Button button;
    button.setImage(ui::Image(icon));
    button.setTitle("Go");
    button.setContentEdgeInsets({ 5, 10, 5, 10 });
    button.sizeToFit();
    const QSizeF title = button.titleLabel()->sizeThatFits({});
    // Icon 20, the title, and 10 of inset on both sides. The height is the taller of icon and
    // title plus 5 above and below, and both are rounded up so that the title is not cut.
    EXPECT_EQ(button.bounds().width(), std::ceil(20 + title.width() + 20));
    EXPECT_EQ(button.bounds().height(), std::ceil(std::max(16.0, title.height()) + 10));
    // The subviews get their frames in the layout pass, so it has to run before they are read.
    button.layoutIfNeeded();
    EXPECT_EQ(button.imageView()->frame().left(), 10);
    // The left inset of 10 plus the icon's 20.
    EXPECT_EQ(button.titleLabel()->frame().left(), 30);

    // The usual swap: title first, image after it.
    button.setImageEdgeInsets({ 0, title.width(), 0, -title.width() });
    button.setTitleEdgeInsets({ 0, -20, 0, 20 });
    button.layoutIfNeeded();
    EXPECT_EQ(button.titleLabel()->frame().left(), 10);
    EXPECT_EQ(button.imageView()->frame().left(), 10 + title.width());
}

TEST_F(ControlTest, APictureAloneFillsTheButtonAlongFilledAxes)
{
    QImage big(60, 60, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::black);
    Button button(QRectF(0, 0, 46, 46));
    button.setImage(ui::Image(big));
    button.layoutIfNeeded();
    // (46 - 60) / 2 = -7, so the picture hangs over by the same amount on every side.
    EXPECT_EQ(button.imageView()->frame(), QRectF(-7, -7, 60, 60)) << "natural size, centred";

    button.setContentHorizontalAlignment(Control::HorizontalAlignment::Fill);
    button.setContentVerticalAlignment(Control::VerticalAlignment::Fill);
    button.layoutIfNeeded();
    EXPECT_EQ(button.imageView()->frame(), QRectF(0, 0, 46, 46));

    button.setTitle("Go"); // with a title the picture keeps its size
    button.layoutIfNeeded();
    EXPECT_EQ(button.imageView()->frame().size(), QSizeF(60, 60));
}

TEST_F(ControlTest, SwitchAndPageControlReportValueChanges)
{
    auto toggle = add<ui::Switch>(QRectF(10, 10, 100, 100));
    // The switch keeps its own fixed size whatever frame it is given, so the tap below has to land
    // near its top left corner.
    EXPECT_EQ(toggle->bounds().size(), ui::Switch::kSize);
    record(*toggle);
    window->tap(QPointF(30, 20));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(events.contains("value"));

    auto pages = add<ui::PageControl>(QRectF(0, 200, 200, 37));
    pages->setNumberOfPages(3);
    events.clear();
    record(*pages);
    // The control is 200 wide. A tap right of the middle goes one page forward, a tap left of it
    // one page back.
    window->tap(QPointF(150, 210));
    EXPECT_EQ(pages->currentPage(), 1);
    window->tap(QPointF(20, 210));
    advance(1000);
    EXPECT_EQ(pages->currentPage(), 0);
    window->tap(QPointF(20, 210)); // already at the first page
    // Three taps but two reports: the last one changes no page and so sends no event.
    EXPECT_EQ(events.count("value"), 2);
}

TEST_F(ControlTest, FrameSequencesPlayOnTheClock)
{
    QList<ui::Image> frames;
    for (int i = 0; i < 3; ++i) {
        QImage bitmap(4, 4, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(QColor(i * 100, 0, 0));
        frames << ui::Image(bitmap);
    }
    ui::ImageView view;
    view.setAnimationImages(frames);
    // The duration is for the whole sequence, so three frames get 100 ms each.
    view.setAnimationDurationMs(300);
    view.setAnimationRepeatCount(1);
    view.setKeepsLastFrame(true);
    view.startAnimating();
    EXPECT_EQ(view.displayedImage(), frames[0]);
    advance(100);
    EXPECT_EQ(view.displayedImage(), frames[1]);
    advance(100);
    EXPECT_EQ(view.displayedImage(), frames[2]);
    advance(100);
    EXPECT_FALSE(view.isAnimating());
    EXPECT_EQ(view.displayedImage(), frames[2]); // held

    view.setKeepsLastFrame(false);
    view.setAnimationRepeatCount(0); // for ever
    view.startAnimating();
    // 31 steps through three frames are ten full rounds and one more step, which lands on frame 1.
    advance(100 * 31);
    EXPECT_TRUE(view.isAnimating());
    EXPECT_EQ(view.displayedImage(), frames[1]);
    view.stopAnimating();
    // With the last frame not kept and no still image set, nothing is left to show.
    EXPECT_TRUE(view.displayedImage().isNull());
}

TEST_F(ControlTest, ActivityIndicatorTurnsOnlyWhileAnimating)
{
    ui::ActivityIndicator spinner(ui::ActivityIndicator::Style::Gray);
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    advance(250);
    EXPECT_EQ(spinner.step(), 3);
    spinner.stopAnimating();
    advance(1000);
    // The step stays where it was, so the clock no longer drives the stopped indicator.
    EXPECT_EQ(spinner.step(), 3);
    EXPECT_TRUE(spinner.isHidden());
}

TEST_F(ControlTest, ContentModesPlaceTheImage)
{
    const QRectF bounds(0, 0, 100, 50);
    const QSizeF image(20, 20);
    struct Case {
        ui::ContentMode mode;
        QRectF expected;
    } cases[] = {
        { ui::ContentMode::ScaleToFill, bounds },
        { ui::ContentMode::ScaleAspectFit, QRectF(25, 0, 50, 50) },
        { ui::ContentMode::ScaleAspectFill, QRectF(0, -25, 100, 100) },
        { ui::ContentMode::Center, QRectF(40, 15, 20, 20) },
        { ui::ContentMode::Top, QRectF(40, 0, 20, 20) },
        { ui::ContentMode::BottomRight, QRectF(80, 30, 20, 20) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::contentRect(c.mode, image, bounds), c.expected) << int(c.mode);
}

} // namespace
