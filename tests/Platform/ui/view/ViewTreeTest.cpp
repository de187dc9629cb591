/*
 * Builds small trees of views under a test window and checks the rules that bind them: which view
 * a point hits, how coordinates pass through scrolling and transforms, how subviews are ordered,
 * resized and laid out, and where keys go. Most checks compare exact frames or counters that grow
 * with each layout or redraw. Small subclasses count layouts, ask for more of them, collect typed
 * text or play a controller. Layout and drawing work by request: a change leaves a mark, and a
 * later layoutIfNeeded or render call serves and clears it.
 */
#include "UiTestSupport.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

using namespace uitest;
using ui::View;

namespace
{

class ViewTreeTest : public UiTest
{
};

TEST_F(ViewTreeTest, HitTestFollowsTransformsAndStopsAtBounds)
{
    auto parent = add(QRectF(100, 100, 100, 100));
    auto child = add(QRectF(0, 0, 100, 20), parent.get());
    // Rotated a quarter turn about its center (50, 10): now a vertical bar at x 40..60.
    child->setTransform(QTransform().rotate(90));
    // Starts at x 120 in a parent 100 wide, so it lies wholly outside the parent's bounds although
    // it is still its subview.
    auto outside = add(QRectF(120, 0, 40, 40), parent.get());
    outside->setBackgroundColor(Qt::red);

    // Points are in window coordinates; take 100 from each for the parent's. The bar spans y
    // -40..60 there, so (150, 105) becomes (50, 5) and hits it, while (150, 185) becomes (50, 85)
    // and falls past its end to the parent.
    struct Case {
        QPointF point;
        View *expected;
    } cases[] = {
        { { 150, 105 }, child.get() }, // inside the rotated bar, near its top
        { { 150, 185 }, parent.get() }, // beyond the rotated bar's end
        { { 105, 110 }, parent.get() }, // where the bar lay before rotating
        { { 230, 110 }, window.get() }, // a subview outside its parent's bounds is not hit
        { { 50, 50 }, window.get() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(window->hitTest(c.point, nullptr), c.expected)
            << c.point.x() << "," << c.point.y();
}

TEST_F(ViewTreeTest, HitTestSkipsHiddenTransparentAndNonInteractiveViews)
{
    auto under = add(QRectF(0, 0, 100, 100));
    auto over = add(QRectF(0, 0, 100, 100));
    const QPointF p(50, 50);
    EXPECT_EQ(window->hitTest(p, nullptr), over.get());
    over->setHidden(true);
    EXPECT_EQ(window->hitTest(p, nullptr), under.get());
    over->setHidden(false);
    // Nearly transparent views count as absent: the limit lies somewhere between this value and
    // the 0.02 tried next.
    over->setAlpha(0.005);
    EXPECT_EQ(window->hitTest(p, nullptr), under.get());
    over->setAlpha(0.02);
    EXPECT_EQ(window->hitTest(p, nullptr), over.get());
    over->setUserInteractionEnabled(false);
    EXPECT_EQ(window->hitTest(p, nullptr), under.get());
}

TEST_F(ViewTreeTest, ConvertsPointsThroughBoundsOriginScaleAndRotation)
{
    auto a = add(QRectF(10, 20, 100, 100));
    // A bounds origin of y 30 shifts the content up by 30, so b at (0, 30) shows at a's own top
    // left corner, (10, 20) in the window.
    a->setBounds(QRectF(0, 30, 100, 100)); // scrolled down by 30
    auto b = add(QRectF(0, 30, 40, 40), a.get());
    EXPECT_EQ(b->convertPointTo(QPointF(0, 0), nullptr), QPointF(10, 20));
    // The scale works about b's center, (20, 50) in a. The 40 points become 80, so the frame
    // reaches 20 further out on each side, and its corner moves from (0, 30) to (-20, 10).
    b->setTransform(QTransform().scale(2, 2));
    EXPECT_EQ(b->frame(), QRectF(-20, 10, 80, 80));
    const QPointF roundTrip
        = b->convertPointFrom(b->convertPointTo(QPointF(3, 4), a.get()), a.get());
    EXPECT_NEAR(roundTrip.x(), 3, 1e-9);
    EXPECT_NEAR(roundTrip.y(), 4, 1e-9);
    // The scaled corner (-20, 10) in a maps to the window as x 10 - 20 = -10 and y 20 + 10 - 30 =
    // 0.
    const QRectF r = b->convertRectTo(QRectF(0, 0, 40, 40), nullptr);
    EXPECT_EQ(r, QRectF(-10, 0, 80, 80));
}

TEST_F(ViewTreeTest, SubviewOrderOperations)
{
    auto root = add(QRectF(0, 0, 10, 10));
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    auto c = std::make_shared<View>();
    root->addSubview(a);
    root->addSubview(c);
    root->insertSubviewBelow(b, c.get());
    EXPECT_EQ(root->subviews(), (std::vector<View::Ptr> { a, b, c }));
    root->bringSubviewToFront(a.get());
    EXPECT_EQ(root->subviews(), (std::vector<View::Ptr> { b, c, a }));
    root->sendSubviewToBack(c.get());
    EXPECT_EQ(root->subviews(), (std::vector<View::Ptr> { c, b, a }));
    // Inserting a view that is already a subview moves it: c leaves the back and appears once,
    // directly above b.
    root->insertSubviewAbove(c, b.get());
    EXPECT_EQ(root->subviews(), (std::vector<View::Ptr> { b, c, a }));
    c->setTag(7);
    // The search goes below the direct subviews, as c is two levels under the window.
    EXPECT_EQ(window->viewWithTag(7), c.get());
    // The test's own pointer keeps c alive, so its links can be checked after it has left the
    // tree.
    c->removeFromSuperview();
    EXPECT_EQ(c->superview(), nullptr);
    EXPECT_EQ(c->window(), nullptr);
    EXPECT_EQ(window->viewWithTag(7), nullptr);
    // A view cannot become its own ancestor's parent.
    a->addSubview(root);
    EXPECT_EQ(root->superview(), window.get());
}

TEST_F(ViewTreeTest, AutoresizingSharesTheChangeAmongFlexibleParts)
{
    auto box = add(QRectF(0, 0, 200, 100));
    auto fill = add(QRectF(10, 10, 180, 80), box.get());
    fill->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    auto pinnedRight = add(QRectF(150, 0, 50, 20), box.get());
    pinnedRight->setAutoresizingMask(View::FlexibleLeftMargin);
    auto centered = add(QRectF(50, 40, 100, 20), box.get());
    centered->setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleRightMargin);

    // The box grows by 100 across and 50 down. The fill takes all of it in its size, pinnedRight
    // takes 100 in its left margin, and centered splits 100 between two equal margins, moving from
    // x 50 to 100.
    box->setFrame(QRectF(0, 0, 300, 150));
    EXPECT_EQ(fill->frame(), QRectF(10, 10, 280, 130));
    EXPECT_EQ(pinnedRight->frame(), QRectF(250, 0, 50, 20));
    EXPECT_EQ(centered->frame(), QRectF(100, 40, 100, 20));
}

// Puts its subviews in rows 10 points high across its full width. The fitting size uses the same
// row height, so sizing it to fit leaves exactly the room its layout fills.
class StackView : public View
{
public:
    using View::View;
    // Goes up with each run of layoutSubviews, which lets a test tell a served request from a
    // skipped one.
    int layouts = 0;
    void layoutSubviews() override
    {
        ++layouts;
        qreal y = 0;
        for (const auto &subview : subviews()) {
            subview->setFrame(QRectF(0, y, bounds().width(), 10));
            y += 10;
        }
    }
    QSizeF sizeThatFits(const QSizeF &size) const override
    {
        return QSizeF(size.width(), 10.0 * subviews().size());
    }
};

TEST_F(ViewTreeTest, LayoutRunsOncePerRequestAndSizeToFitKeepsOrigin)
{
    auto stack = add<StackView>(QRectF(5, 6, 50, 1));
    stack->addSubview(std::make_shared<View>());
    stack->addSubview(std::make_shared<View>());
    stack->layoutIfNeeded();
    // The first call served the request, so this one finds nothing to do.
    stack->layoutIfNeeded();
    EXPECT_EQ(stack->layouts, 1);
    EXPECT_EQ(stack->subviews()[1]->frame(), QRectF(0, 10, 50, 10));

    // Two rows of 10 turn the height of 1 into 20. The new size only marks the view for layout;
    // the rows are placed at the next layoutIfNeeded.
    stack->sizeToFit();
    EXPECT_EQ(stack->frame(), QRectF(5, 6, 50, 20));
    EXPECT_TRUE(stack->needsLayout());
    stack->setCenter(QPointF(100, 100)); // moving alone needs no layout
    stack->layoutIfNeeded();
    EXPECT_EQ(stack->layouts, 2);
    stack->setCenter(QPointF(90, 90));
    stack->layoutIfNeeded();
    EXPECT_EQ(stack->layouts, 2);
}

// Lays out, and asks another view for a layout as it does.
class AskingView : public StackView
{
public:
    using StackView::StackView;
    // Not owned. While it is set, each layout of this view asks for one of that view; null asks
    // nobody.
    View *asks = nullptr;
    void layoutSubviews() override
    {
        StackView::layoutSubviews();
        if (asks)
            asks->setNeedsLayout();
    }
};

// A pass from the root walks only the branches that asked, and still serves
// every request: one deep in the tree, one a layout makes for a branch the
// pass has yet to reach (at once) or has passed (on the next pass), and one
// that comes with a branch moved in.
TEST_F(ViewTreeTest, LayoutPassFromTheRootServesEveryRequest)
{
    auto root = std::make_shared<View>(QRectF(0, 0, 100, 100));
    // Hangs a leaf two levels below the given view and returns it. The middle view is a plain one,
    // so a request from the leaf has to be passed up through it to be found from the root.
    const auto branch = [](View &parent) {
        auto middle = std::make_shared<View>(QRectF(0, 0, 50, 50));
        auto leaf = std::make_shared<StackView>(QRectF(0, 0, 20, 20));
        middle->addSubview(leaf);
        parent.addSubview(middle);
        return leaf;
    };
    const auto early = branch(*root);
    // Stands between the two branches in subview order, so a pass has already gone by early and
    // has yet to reach later when this view lays out.
    auto asking = std::make_shared<AskingView>(QRectF(0, 0, 30, 30));
    root->addSubview(asking);
    const auto later = branch(*root);
    root->layoutIfNeeded();
    for (const auto &leaf : { early, later })
        EXPECT_EQ(leaf->layouts, 1);

    early->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(early->layouts, 2) << "deep in the tree";
    EXPECT_EQ(later->layouts, 1) << "a branch that did not ask is left";

    asking->asks = later.get();
    asking->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(later->layouts, 2) << "asked for by a layout before the pass reached it";
    asking->asks = early.get();
    asking->setNeedsLayout();
    root->layoutIfNeeded();
    // The count has not moved, but the request is kept: the next pass raises it to 3.
    EXPECT_EQ(early->layouts, 2) << "asked for after the pass went by";
    asking->asks = nullptr;
    root->layoutIfNeeded();
    EXPECT_EQ(early->layouts, 3);

    auto holder = std::make_shared<View>(QRectF(0, 0, 50, 50));
    // The leaf's request is made while holder is still outside the tree, so adding holder must
    // make it known to the root.
    const auto moved = branch(*holder);
    root->addSubview(holder);
    root->layoutIfNeeded();
    EXPECT_EQ(moved->layouts, 1) << "a branch moved in with a request";
}

// A link in the responder chain between a view and that view's superview. It does not own the
// view, and with none set the chain ends here.
class FakeController : public ui::Responder
{
public:
    View *view = nullptr;
    bool isViewController() const override { return true; }
    Responder *nextResponder() const override { return view ? view->superview() : nullptr; }
};

class KeyView : public View
{
public:
    using View::View;
    QString typed;
    bool canBecomeFirstResponder() const override { return true; }
    void keyPressEvent(QKeyEvent *event) override { typed += event->text(); }
};

TEST_F(ViewTreeTest, ResponderChainAndOwningController)
{
    auto screenRoot = add(QRectF(0, 0, 100, 100));
    FakeController controller;
    controller.view = screenRoot.get();
    // The link is needed both ways: the view leads to the controller, and the controller uses its
    // own pointer to find the view's superview, here the window.
    screenRoot->setViewController(&controller);
    auto cell = add(QRectF(0, 0, 50, 50), screenRoot.get());
    auto label = add(QRectF(0, 0, 10, 10), cell.get());

    EXPECT_EQ(label->nextResponder(), cell.get());
    EXPECT_EQ(screenRoot->nextResponder(), &controller);
    EXPECT_EQ(controller.nextResponder(), window.get());
    // The search climbs from label through cell to screenRoot, the nearest view that has a
    // controller.
    EXPECT_EQ(label->owningViewController(), &controller);
    EXPECT_EQ(label->owningController<FakeController>(), &controller);
    View loose;
    EXPECT_EQ(loose.owningViewController(), nullptr);
    // The controller is a local that dies before the view does, so the view must let go of its
    // pointer first.
    screenRoot->setViewController(nullptr);
}

TEST_F(ViewTreeTest, KeysGoToTheFirstResponderAndLeaveWithIt)
{
    auto field = add<KeyView>(QRectF(0, 0, 100, 30));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // With no first responder, nobody takes the key and the call reports false.
    EXPECT_FALSE(window->sendKeyPress(&key));
    ASSERT_TRUE(field->becomeFirstResponder());
    window->sendKeyPress(&key);
    EXPECT_EQ(field->typed, "a");
    // Leaving the tree gives up the role on both sides, so the window keeps no pointer to a view
    // it no longer holds.
    field->removeFromSuperview();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST_F(ViewTreeTest, WindowAsksForRedrawOnlyAfterAChange)
{
    int redraws = 0;
    window->setRedrawCallback([&] { ++redraws; });
    auto box = add(QRectF(0, 0, 10, 10));
    // The pixels are not examined; drawing matters here for what it does to the window's redraw
    // mark.
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Rendering clears the mark. The next real change sets it and calls back once, and further
    // changes stay silent until the window is rendered again.
    window->render(painter);
    EXPECT_FALSE(window->needsRedraw());
    box->setBackgroundColor(Qt::red);
    box->setBackgroundColor(Qt::red);
    box->setAlpha(0.5);
    EXPECT_EQ(redraws, 1); // once per frame, however many changes
    window->render(painter);
    box->setBackgroundColor(Qt::red); // no change
    EXPECT_FALSE(window->needsRedraw());
    box->setCenter(QPointF(20, 20));
    EXPECT_EQ(redraws, 2);
}

TEST_F(ViewTreeTest, ObserverSeesTheStateBeforeEachChange)
{
    struct Recorder : ui::LayerObserver {
        std::vector<qreal> alphas;
        void layerWillChange(View &, const ui::LayerState &before) override
        {
            // The state passed in is the one about to be replaced, so going from 1 to 0.5 to 0.25
            // records 1.0 and 0.5, and the final 0.25 does not appear.
            alphas.push_back(before.alpha);
        }
    } recorder;
    View::setLayerObserver(&recorder);
    auto box = add(QRectF(0, 0, 10, 10));
    box->setAlpha(0.5);
    box->setAlpha(0.25);
    // The observer is set for the View class as a whole and recorder is a local, so it has to be
    // taken out before the test returns.
    View::setLayerObserver(nullptr);
    EXPECT_EQ(recorder.alphas, (std::vector<qreal> { 1.0, 0.5 }));
}

} // namespace
