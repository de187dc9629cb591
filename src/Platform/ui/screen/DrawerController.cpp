/*
 * Slides a centre screen sideways to uncover a left drawer, driven by pans, taps, Escape or calls.
 * m_offset holds the position, and setOffset() is where it changes: it moves the centre, switches
 * the tap catcher and, on leaving or reaching zero, starts the left screen's appearance change. A
 * pan sets the offset directly while the finger moves; its release and the open, close and toggle
 * calls go through slideTo(). Each slide is set to finish in leftDidSettle(), which ends the
 * appearance change and removes the left view if the drawer is closed.
 */
#include "DrawerController.h"

#include "Window.h"

#include "LayoutHookView.h"
#include "PanGestureRecognizer.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"
#include "Touch.h"

#include <algorithm>
#include <cmath>

namespace ui
{

namespace
{
const QColor kDefaultShadowColor = Qt::black;
constexpr qreal kDefaultShadowOpacity = 0.8;
constexpr qreal kDefaultShadowRadius = 10;

// Asks the owner about each touch before the pan receives it. The point is taken in the
// recognizer's view, the root view, which is the coordinate system panMayStartAt() expects.
class DrawerPanGate : public GestureRecognizerDelegate
{
public:
    explicit DrawerPanGate(DrawerController &owner)
        : m_owner(owner)
    {
    }
    bool shouldReceiveTouch(GestureRecognizer &recognizer, const Touch &touch) override
    {
        return m_owner.panMayStartAt(touch.locationInView(recognizer.view()));
    }

private:
    DrawerController &m_owner;
};
} // namespace

DrawerController::DrawerController(Ptr centre, Ptr left)
    : m_centre(std::move(centre))
    , m_left(std::move(left))
    , m_drawerWidth(Screen::main().size().width() / 3 * 2)
{
    if (m_centre)
        addChildViewController(m_centre);
    if (m_left)
        addChildViewController(m_left);
}

DrawerController::~DrawerController()
{
    // The root view shares the pan, which can therefore outlive the gate owned here; clearing the
    // delegate leaves it no dangling pointer.
    if (m_pan)
        m_pan->setDelegate(nullptr);
}

void DrawerController::setMaximumLeftDrawerWidth(qreal width)
{
    // A negative width becomes 0. That keeps the limits of the clamp in panned() in order, and
    // panMayStartAt() refuses pans at that width.
    m_drawerWidth = std::max<qreal>(0, width);
    if (m_offset > m_drawerWidth)
        setOffset(m_drawerWidth);
    if (isViewLoaded())
        viewIfLoaded()->setNeedsLayout();
}

void DrawerController::setCentreShadow(const QColor &color, qreal opacity, qreal radius)
{
    // Loads the view first, because loadView() creates the holder and gives it the default shadow,
    // which this call then replaces.
    view();
    m_centreHolder->setShadow(color, opacity, radius, QPointF(0, 0));
}

qreal DrawerController::visibleFraction() const
{
    return m_drawerWidth > 0 ? m_offset / m_drawerWidth : 0;
}

void DrawerController::loadView()
{
    auto root = std::make_shared<LayoutHookView>(Screen::main().bounds());
    root->setBackgroundColor(Qt::black);
    root->setLayoutHook([this] { viewDidLayoutSubviews(); });
    m_centreHolder = std::make_shared<View>(root->bounds());
    m_centreHolder->setShadow(
        kDefaultShadowColor, kDefaultShadowOpacity, kDefaultShadowRadius, QPointF(0, 0));
    // What the centre keeps beside its screen (a pager's page scrolled out of
    // sight) would slide over the drawer with it; its shadow is not clipped.
    m_centreHolder->setClipsToBounds(true);
    root->addSubview(m_centreHolder);
    if (m_centre) {
        View::Ptr centreView = m_centre->view();
        centreView->setFrame(m_centreHolder->bounds());
        centreView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        m_centreHolder->addSubview(centreView);
    }
    // While the drawer is open the centre's own content takes no touches.
    m_tapCatcher = std::make_shared<View>(m_centreHolder->bounds());
    m_tapCatcher->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    m_tapCatcher->setHidden(true);
    m_tapCatcher->addGestureRecognizer(
        std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &) {
            if (m_closeModes & CloseTapCentre)
                closeDrawer(true);
        }));
    // Added after the centre's view, so it lies on top and takes the touches when setOffset()
    // unhides it.
    m_centreHolder->addSubview(m_tapCatcher);

    m_pan = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer &) { panned(); });
    m_panGate = std::make_unique<DrawerPanGate>(*this);
    m_pan->setDelegate(m_panGate.get());
    root->addGestureRecognizer(m_pan);
    setView(root);
}

void DrawerController::viewDidLayoutSubviews()
{
    const QRectF area = viewIfLoaded()->bounds();
    m_centreHolder->setFrame(area);
    // A left screen that was not loaded yet stays so; leftWillShow() gives it its frame when it is
    // first uncovered.
    if (m_left && m_left->isViewLoaded())
        m_left->viewIfLoaded()->setFrame(QRectF(0, 0, m_drawerWidth, area.height()));
}

std::vector<ViewController *> DrawerController::childrenForAppearance() const
{
    std::vector<ViewController *> visible;
    if (m_centre)
        visible.push_back(m_centre.get());
    // The left screen counts as visible only while its view is in the hierarchy, not merely
    // because it exists.
    if (m_left && m_left->isViewLoaded() && m_left->viewIfLoaded()->superview())
        visible.push_back(m_left.get());
    return visible;
}

bool DrawerController::panMayStartAt(const QPointF &point) const
{
    // No pan may start during a slide, as both would drive the same offset.
    if (m_slide.isRunning() || !m_left || m_drawerWidth <= 0)
        return false;
    if (m_offset <= 0) {
        // With the default bezel of 50, a pan from x = 30 may open the drawer in bezel mode; one
        // from x = 80 needs OpenPanningCentre.
        return ((m_openModes & OpenPanningBezel) && point.x() <= m_bezelWidth)
            || (m_openModes & OpenPanningCentre);
    }
    // While open, the centre's left edge is at m_offset: points from there on belong to the
    // centre, points before it to the drawer.
    return point.x() >= m_offset ? (m_closeModes & ClosePanningCentre) != 0
                                 : (m_closeModes & ClosePanningDrawer) != 0;
}

void DrawerController::panned()
{
    using State = GestureRecognizer::State;
    switch (m_pan->state()) {
    case State::Began:
        // The translation counts from the start of the pan, so each change is added to this fixed
        // value and not to the current offset.
        m_panStartOffset = m_offset;
        break;
    case State::Changed: {
        const qreal dx = m_pan->translationInView(viewIfLoaded()).x();
        setOffset(std::clamp(m_panStartOffset + dx, 0.0, m_drawerWidth));
        break;
    }
    case State::Ended: {
        const qreal velocity = m_pan->velocityInView(viewIfLoaded()).x();
        // A flick outweighs the position: with a width of 250, letting go at 60 would close, but
        // at a velocity of 300 it opens.
        bool open = m_offset > m_drawerWidth / 2;
        if (velocity > kFlickVelocity)
            open = true;
        else if (velocity < -kFlickVelocity)
            open = false;
        slideTo(open ? m_drawerWidth : 0, true, {});
        break;
    }
    // An interrupted pan goes back to the end it started from, whatever its position.
    case State::Cancelled:
    case State::Failed:
        slideTo(m_panStartOffset > 0 ? m_drawerWidth : 0, true, {});
        break;
    default:
        break;
    }
}

void DrawerController::openDrawer(bool animated, Completion completion)
{
    view();
    slideTo(m_drawerWidth, animated, std::move(completion));
}

void DrawerController::closeDrawer(bool animated, Completion completion)
{
    view();
    slideTo(0, animated, std::move(completion));
}

void DrawerController::toggleDrawer(bool animated, Completion completion)
{
    view();
    // Ends a running slide first, so that isOpen() is not judged halfway through it.
    m_slide.finish();
    slideTo(isOpen() ? 0 : m_drawerWidth, animated, std::move(completion));
}

void DrawerController::slideTo(qreal target, bool animated, Completion completion)
{
    m_slide.finish();
    // A partial slide takes its share of the full slide's time.
    const qreal distance = std::abs(target - m_offset);
    // Going from 100 to 250 with a width of 250 takes 0.3 * 150 / 250 = 0.18 seconds. The width
    // check also avoids a division by zero.
    const qreal durationSec = animated && m_drawerWidth > 0
        ? kFullSlideDurationMs / 1000.0 * distance / m_drawerWidth
        : 0;
    // The drawer settles before the caller's completion runs, so after a close the completion
    // finds the left view already removed.
    auto done = [this, completion = std::move(completion)] {
        leftDidSettle();
        if (completion)
            completion();
    };
    m_slide.run(
        durationSec, { m_centreHolder }, [this, target] { setOffset(target); }, done);
}

void DrawerController::setOffset(qreal offset)
{
    // Taken before m_offset changes, so the branches below run only when the offset crosses zero
    // and not on every move.
    const bool wasClosed = m_offset <= 0;
    if (offset == m_offset)
        return;
    m_offset = offset;
    if (isViewLoaded()) {
        m_centreHolder->setTransform(QTransform::fromTranslate(offset, 0));
        m_tapCatcher->setHidden(offset <= 0);
    }
    if (wasClosed && offset > 0) {
        leftWillShow(true);
        // Escape on a desktop closes an open drawer.
        if (Window *window = isViewLoaded() ? viewIfLoaded()->window() : nullptr)
            m_escape = window->addKeyCommand(Qt::Key_Escape, [this] { closeDrawer(true); });
    } else if (!wasClosed && offset <= 0) {
        m_escape.cancel();
        leftWillShow(false);
    }
    if (m_visualState)
        m_visualState(*this, visibleFraction());
}

void DrawerController::leftWillShow(bool showing)
{
    if (!m_left || !isViewLoaded())
        return;
    if (showing) {
        View::Ptr leftView = m_left->view();
        // The offset can change as part of an animated slide; the drawer must get its frame at
        // once and not grow into it.
        ViewAnimation::performWithoutAnimation([&] {
            leftView->setFrame(QRectF(0, 0, m_drawerWidth, viewIfLoaded()->bounds().height()));
        });
        // The view can still be there when one pan closes the drawer and opens it again before
        // release, as only leftDidSettle() removes it. It goes below the holder so that the centre
        // covers it.
        if (!leftView->superview())
            viewIfLoaded()->insertSubviewBelow(leftView, m_centreHolder.get());
    }
    const bool shown
        = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    // Passed on only while this controller is itself on screen or coming on.
    if (shown)
        m_left->beginAppearanceTransition(showing, true);
}

void DrawerController::leftDidSettle()
{
    if (!m_left)
        return;
    m_left->endAppearanceTransition();
    // Removal waits until the slide is over, so the drawer stays visible while the centre moves
    // back over it.
    if (m_offset <= 0 && m_left->isViewLoaded())
        m_left->viewIfLoaded()->removeFromSuperview();
}

} // namespace ui
