/*
 * Holds a tree of views, each with its layer values, and keeps layout and pictures up to date by
 * marking what changed. A setter of m_layer tells the observer first, then stores the value and
 * calls setNeedsDisplay when the view's own picture changes, or setNeedsPlacement when only its
 * place in the ancestors' pictures does. Layout requests are marked up towards the root and met by
 * layoutIfNeeded from the top down. A view shares ownership of its subviews and recognisers, so
 * unlinking one must also reset its pointer back.
 */
#include "View.h"

#include "GestureRecognizer.h"
#include "Window.h"

#include <algorithm>

namespace ui
{

namespace
{
LayerObserver *g_layerObserver = nullptr;
constexpr qreal kMinimumHitAlpha = 0.01;
const QColor kDefaultTint(0x00, 0x7A, 0xFF);
} // namespace

View::View(const QRectF &frame)
{
    m_layer.center = frame.center();
    m_layer.bounds = QRectF(QPointF(0, 0), frame.size());
}

// Subviews and recognisers may be held elsewhere and outlive this view, so their pointers to it
// are cleared.
View::~View()
{
    for (auto &recognizer : m_recognizers)
        recognizer->setView(nullptr);
    for (auto &subview : m_subviews)
        subview->m_superview = nullptr;
}

// ---- geometry ----

QRectF View::frame() const
{
    // The box around the transformed bounds: a square of side 100 turned by 45 degrees has a frame
    // about 141 wide.
    return transformToSuperview().mapRect(m_layer.bounds);
}

void View::setFrame(const QRectF &frame)
{
    // With a transform set, the frame's size is taken as the untransformed size.
    const QSizeF oldSize = m_layer.bounds.size();
    if (m_layer.center == frame.center() && oldSize == frame.size())
        return;
    willChangeLayer();
    m_layer.center = frame.center();
    if (oldSize == frame.size()) {
        // Moved only, as by setCenter: its own picture stays (a list's rows
        // are placed again whenever rows come or go).
        setNeedsPlacement();
        return;
    }
    m_layer.bounds.setSize(frame.size());
    sizeChanged(oldSize);
}

// A new origin with the same size takes the path of sizeChanged that only redraws, so moving the
// content does not cause layout.
void View::setBounds(const QRectF &bounds)
{
    if (m_layer.bounds == bounds)
        return;
    willChangeLayer();
    const QSizeF oldSize = m_layer.bounds.size();
    m_layer.bounds = bounds;
    sizeChanged(oldSize);
}

void View::setCenter(const QPointF &center)
{
    if (m_layer.center == center)
        return;
    willChangeLayer();
    m_layer.center = center;
    setNeedsPlacement();
}

void View::setTransform(const QTransform &transform)
{
    if (m_layer.transform == transform)
        return;
    willChangeLayer();
    m_layer.transform = transform;
    setNeedsPlacement();
}

void View::sizeChanged(const QSizeF &oldSize)
{
    const QSizeF newSize = m_layer.bounds.size();
    if (oldSize != newSize) {
        // Subviews are resized before layoutSubviews runs, so a layout of the view's own has the
        // last word.
        if (m_autoresizesSubviews) {
            for (auto &subview : m_subviews)
                subview->autoresize(oldSize, newSize);
        }
        setNeedsLayout();
    }
    setNeedsDisplay();
}

// Shares the change of the superview's size among the flexible parts, in
// proportion to their current lengths.
void View::autoresize(const QSizeF &oldSuperSize, const QSizeF &newSuperSize)
{
    if (m_autoresizingMask == AutoresizingNone)
        return;
    const auto share = [](qreal delta, qreal lead, qreal length, qreal trail, bool flexLead,
                           bool flexLength, bool flexTrail) {
        // Only flexible parts count. Lead 20, length 60 and trail 20 in 100, grown to 140 with
        // lead and length flexible: total is 80, so lead gains 40 * 20 / 80 = 10 and length 30,
        // while trail stays 20.
        const qreal total
            = (flexLead ? lead : 0) + (flexLength ? length : 0) + (flexTrail ? trail : 0);
        const int count = int(flexLead) + int(flexLength) + int(flexTrail);
        struct Out {
            qreal lead, length;
        } out { lead, length };
        if (count == 0)
            return out;
        const auto part = [&](bool flex, qreal value) {
            if (!flex)
                return 0.0;
            // Flexible parts that are all 0 long share evenly: two of them and a change of 40 give
            // 20 each.
            return total > 0 ? delta * value / total : delta / count;
        };
        out.lead += part(flexLead, lead);
        out.length += part(flexLength, length);
        return out;
    };
    const QRectF f = frame();
    const unsigned m = m_autoresizingMask;
    const auto h = share(newSuperSize.width() - oldSuperSize.width(), f.x(), f.width(),
        oldSuperSize.width() - f.right(), m & FlexibleLeftMargin, m & FlexibleWidth,
        m & FlexibleRightMargin);
    const auto v = share(newSuperSize.height() - oldSuperSize.height(), f.y(), f.height(),
        oldSuperSize.height() - f.bottom(), m & FlexibleTopMargin, m & FlexibleHeight,
        m & FlexibleBottomMargin);
    setFrame(QRectF(h.lead, v.lead, h.length, v.length));
}

// ---- appearance ----

void View::willChangeLayer()
{
    // Must run before the field is written, since the observer is given m_layer with the old
    // values.
    if (g_layerObserver)
        g_layerObserver->layerWillChange(*this, m_layer);
}

void View::setLayerObserver(LayerObserver *observer)
{
    // One observer serves all views. It is held by plain pointer, so it must be unset with nullptr
    // before it is destroyed.
    g_layerObserver = observer;
}

// The return leaves the setter that uses the macro, so an equal value causes no notice and no
// redraw. The value is compared as clamped: alpha 1.5 on a view at 1 changes nothing. It is
// expanded twice, so it must have no side effects.
#define LQ_UI_SET_LAYER_THEN(field, value, notify)                                                 \
    do {                                                                                           \
        if (m_layer.field == (value))                                                              \
            return;                                                                                \
        willChangeLayer();                                                                         \
        m_layer.field = (value);                                                                   \
        notify();                                                                                  \
    } while (false)
#define LQ_UI_SET_LAYER(field, value) LQ_UI_SET_LAYER_THEN(field, value, setNeedsDisplay)

void View::setAlpha(qreal alpha)
{
    // Opacity and hiding alter how the view's picture is put into its ancestors', not the picture
    // itself.
    LQ_UI_SET_LAYER_THEN(alpha, std::clamp(alpha, 0.0, 1.0), setNeedsPlacement);
}
void View::setHidden(bool hidden)
{
    LQ_UI_SET_LAYER_THEN(hidden, hidden, setNeedsPlacement);
}
void View::setClipsToBounds(bool clips)
{
    LQ_UI_SET_LAYER(masksToBounds, clips);
}
void View::setBackgroundColor(const QColor &color)
{
    LQ_UI_SET_LAYER(backgroundColor, color);
}
void View::setCornerRadius(qreal radius)
{
    LQ_UI_SET_LAYER(cornerRadius, std::max(0.0, radius));
}
void View::setBorderWidth(qreal width)
{
    LQ_UI_SET_LAYER(borderWidth, std::max(0.0, width));
}
void View::setBorderColor(const QColor &color)
{
    LQ_UI_SET_LAYER(borderColor, color);
}
void View::setShadowPath(const QPainterPath &path)
{
    LQ_UI_SET_LAYER(shadowPath, path);
}
void View::setMaskPath(const QPainterPath &path)
{
    LQ_UI_SET_LAYER(maskPath, path);
}
void View::setShouldRasterize(bool on)
{
    LQ_UI_SET_LAYER(shouldRasterize, on);
}

#undef LQ_UI_SET_LAYER
#undef LQ_UI_SET_LAYER_THEN

void View::setDrawnOverAncestorPictures(bool on)
{
    if (m_drawnOverAncestorPictures == on)
        return;
    // Into or out of the ancestors' pictures: they are made anew either way.
    m_drawnOverAncestorPictures = false;
    // Runs while the flag is false, because setNeedsPlacement passes over the ancestors when it is
    // set.
    setNeedsPlacement();
    m_drawnOverAncestorPictures = on;
}

void View::setShadow(const QColor &color, qreal opacity, qreal radius, const QPointF &offset)
{
    willChangeLayer();
    m_layer.shadowColor = color;
    m_layer.shadowOpacity = std::clamp(opacity, 0.0, 1.0);
    m_layer.shadowRadius = std::max(0.0, radius);
    m_layer.shadowOffset = offset;
    setNeedsDisplay();
}

void View::setMaskView(Ptr mask)
{
    m_maskView = std::move(mask);
    setNeedsDisplay();
}

QColor View::tintColor() const
{
    // An invalid colour means inherit: the nearest ancestor with a valid one decides, and the
    // default applies where none has.
    if (m_tintColor.isValid())
        return m_tintColor;
    return m_superview ? m_superview->tintColor() : kDefaultTint;
}

void View::setTintColor(const QColor &color)
{
    m_tintColor = color;
    setNeedsDisplay();
}

const LayerState &View::presentationLayer() const
{
    return m_presentation ? *m_presentation : m_layer;
}

void View::setPresentationLayer(const LayerState &state)
{
    // Compared with what is shown now, so it must come before the old state is overwritten.
    const bool moveOnly = presentationLayer().sameContent(state);
    if (m_presentation)
        *m_presentation = state;
    else
        m_presentation.emplace(state);
    if (moveOnly)
        setNeedsPlacement();
    else
        setNeedsDisplay();
}

void View::setPresentationLayer(std::optional<LayerState> state)
{
    if (state) {
        setPresentationLayer(*state);
        return;
    }
    m_presentation.reset();
    setNeedsDisplay();
}

// ---- tags and tree ----

View *View::viewWithTag(int tag)
{
    // Depth first with the view itself included, so the first match in subview order wins over a
    // shallower one further on.
    if (m_tag == tag)
        return this;
    for (auto &subview : m_subviews) {
        if (View *found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

int View::indexOf(const View *view) const
{
    const auto it = std::find_if(
        m_subviews.begin(), m_subviews.end(), [view](const Ptr &p) { return p.get() == view; });
    return it == m_subviews.end() ? -1 : int(it - m_subviews.begin());
}

void View::addSubview(Ptr view)
{
    insertSubview(std::move(view), int(m_subviews.size()));
}

void View::insertSubview(Ptr view, int index)
{
    // Putting a view into itself or into one of its descendants would close a loop, and the walks
    // up m_superview would not end.
    if (!view || view.get() == this || isDescendantOf(view.get()))
        return;
    attach(std::move(view), index);
}

void View::insertSubviewAbove(Ptr view, const View *sibling)
{
    const int at = indexOf(sibling);
    insertSubview(std::move(view), at < 0 ? int(m_subviews.size()) : at + 1);
}

void View::insertSubviewBelow(Ptr view, const View *sibling)
{
    const int at = indexOf(sibling);
    insertSubview(std::move(view), at < 0 ? int(m_subviews.size()) : at);
}

void View::attach(Ptr view, int index)
{
    // Both are read before any relinking, as window() follows m_superview.
    Window *oldWindow = view->window();
    Window *newWindow = window();
    if (view->m_superview == this) {
        // Re-ordering among siblings: no move notifications.
        // The index counts positions before the move.
        const int from = indexOf(view.get());
        // Taking the view out shifts later siblings down by one: in A, B, C, placing A above B
        // asks for 2, becomes 1 and gives B, A, C.
        if (from < index)
            --index;
        m_subviews.erase(m_subviews.begin() + from);
        index = std::clamp(index, 0, int(m_subviews.size()));
        m_subviews.insert(m_subviews.begin() + index, std::move(view));
        setNeedsDisplay();
        return;
    }
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow)
        view->notifyWindowChange(oldWindow, newWindow, true);
    if (View *old = view->m_superview) {
        old->willRemoveSubview(view.get());
        old->m_subviews.erase(old->m_subviews.begin() + old->indexOf(view.get()));
        old->setNeedsDisplay();
    }
    index = std::clamp(index, 0, int(m_subviews.size()));
    view->m_superview = this;
    View *added = view.get();
    m_subviews.insert(m_subviews.begin() + index, std::move(view));
    added->didMoveToSuperview();
    if (oldWindow != newWindow)
        added->notifyWindowChange(oldWindow, newWindow, false);
    didAddSubview(added);
    // Laid out again in its new place; what it draws changes only by what the
    // layout changes (a reused row put back keeps its picture).
    added->markForLayout();
    setNeedsLayout();
    setNeedsDisplay();
}

void View::removeFromSuperview()
{
    View *parent = m_superview;
    if (!parent)
        return;
    // The parent's list may hold the last reference; without this the erase would destroy the view
    // in mid-call.
    const Ptr keep = shared_from_this();
    Window *oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow)
        notifyWindowChange(oldWindow, nullptr, true);
    parent->willRemoveSubview(this);
    parent->setNeedsDisplay();
    parent->m_subviews.erase(parent->m_subviews.begin() + parent->indexOf(this));
    m_superview = nullptr;
    if (isFirstResponder())
        resignFirstResponder();
    didMoveToSuperview();
    if (oldWindow)
        notifyWindowChange(oldWindow, nullptr, false);
}

void View::notifyWindowChange(Window *from, Window *to, bool before)
{
    if (before)
        willMoveToWindow(to);
    else
        didMoveToWindow();
    // Indexed, since a handler may add or remove subviews here and iterators would then be
    // invalid.
    for (size_t i = 0; i < m_subviews.size(); ++i)
        m_subviews[i]->notifyWindowChange(from, to, before);
}

void View::bringSubviewToFront(const View *view)
{
    const int at = indexOf(view);
    if (at >= 0)
        attach(m_subviews[at], int(m_subviews.size()));
}

void View::sendSubviewToBack(const View *view)
{
    const int at = indexOf(view);
    if (at >= 0)
        attach(m_subviews[at], 0);
}

bool View::isDescendantOf(const View *view) const
{
    for (const View *v = this; v; v = v->m_superview) {
        if (v == view)
            return true;
    }
    return false;
}

Window *View::window() const
{
    const View *root = this;
    while (root->m_superview)
        root = root->m_superview;
    return root->windowOfRoot();
}

// ---- layout ----

void View::setNeedsLayout()
{
    markForLayout();
    setNeedsDisplay();
}

// Sets the trail that layoutIfNeeded follows down: m_needsLayout on the view, m_layoutBelow on its
// ancestors. attach calls it after linking, so marks already inside a moved branch can be reached
// from the new parent.
void View::markForLayout()
{
    m_needsLayout = true;
    // Every ancestor of a marked view is marked, so the walk stops at the first.
    for (View *v = m_superview; v && !v->m_layoutBelow; v = v->m_superview)
        v->m_layoutBelow = true;
}

// Only the marked branches are walked: a frame's layout pass over a still
// tree of hundreds of views costs nothing.
void View::layoutIfNeeded()
{
    if (m_needsLayout) {
        // Cleared first, so that a request made during layoutSubviews survives to the next pass.
        m_needsLayout = false;
        layoutSubviews();
    }
    // Tested after the view's own layout, which may have resized subviews and so set this flag;
    // they are then laid out in the same pass.
    if (!m_layoutBelow)
        return;
    m_layoutBelow = false;
    // Copy: layout may add or remove subviews.
    const auto subviews = m_subviews;
    for (auto &subview : subviews)
        subview->layoutIfNeeded();
}

QSizeF View::sizeThatFits(const QSizeF &) const
{
    return m_layer.bounds.size();
}

void View::sizeToFit()
{
    const QRectF f = frame();
    setFrame(QRectF(f.topLeft(), sizeThatFits(m_layer.bounds.size())));
}

// ---- conversion ----

QTransform View::transformToSuperview() const
{
    return m_layer.toSuperview();
}

// Products apply from left to right, so each step up adds the parent's mapping last. The root's
// own layer is left out: the result is in the root's coordinates, which is also what nullptr
// stands for in the convert methods.
QTransform View::transformToRoot() const
{
    QTransform t;
    for (const View *v = this; v->m_superview; v = v->m_superview)
        t = t * v->transformToSuperview();
    return t;
}

QPointF View::convertPointTo(const QPointF &point, const View *view) const
{
    const QPointF inRoot = transformToRoot().map(point);
    return view ? view->transformToRoot().inverted().map(inRoot) : inRoot;
}

QPointF View::convertPointFrom(const QPointF &point, const View *view) const
{
    const QPointF inRoot = view ? view->transformToRoot().map(point) : point;
    return transformToRoot().inverted().map(inRoot);
}

QRectF View::convertRectTo(const QRectF &rect, const View *view) const
{
    QTransform t = transformToRoot();
    // Joined before mapping, since boxing a rotated rectangle twice would enlarge it twice.
    if (view)
        t = t * view->transformToRoot().inverted();
    return t.mapRect(rect);
}

QRectF View::convertRectFrom(const QRectF &rect, const View *view) const
{
    return view ? view->convertRectTo(rect, this) : transformToRoot().inverted().mapRect(rect);
}

// ---- hit testing ----

View *View::hitTest(const QPointF &point, const Event *event)
{
    // These come from m_layer, not from the animated state: a view fading in towards alpha 1 takes
    // touches from the start.
    if (!m_userInteractionEnabled || m_touchBlocks > 0 || m_layer.hidden
        || m_layer.alpha < kMinimumHitAlpha)
        return nullptr;
    // Comes before the subviews, so a part of a subview outside this view is not hit.
    if (!pointInside(point, event))
        return nullptr;
    // Last is frontmost, so it is asked first.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        View *subview = it->get();
        // The presentation state is used so that a moving view is hit where it is seen.
        const QPointF local = subview->presentationLayer().toSuperview().inverted().map(point);
        if (View *hit = subview->hitTest(local, event))
            return hit;
    }
    return this;
}

bool View::pointInside(const QPointF &point, const Event *) const
{
    // QRectF::contains takes in the edges but rejects all points when width or height is 0.
    return presentationLayer().bounds.contains(point);
}

// ---- gestures and responders ----

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer)
        return;
    // A recogniser serves one view at a time; the parameter keeps it alive while the old view
    // drops it.
    if (View *old = recognizer->view())
        old->removeGestureRecognizer(recognizer.get());
    recognizer->setView(this);
    m_recognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer *recognizer)
{
    const auto it = std::find_if(m_recognizers.begin(), m_recognizers.end(),
        [recognizer](const auto &r) { return r.get() == recognizer; });
    if (it == m_recognizers.end())
        return;
    (*it)->setView(nullptr);
    m_recognizers.erase(it);
}

Responder *View::nextResponder() const
{
    if (m_viewController)
        return m_viewController;
    return m_superview;
}

Responder *View::owningViewController() const
{
    for (Responder *r = nextResponder(); r; r = r->nextResponder()) {
        if (r->isViewController())
            return r;
    }
    return nullptr;
}

// ---- drawing ----

void View::draw(QPainter &, const QRectF &) { }

QRectF View::opaqueContentRect(const QRectF &) const
{
    return {};
}

void View::setNeedsDisplay()
{
    // A new number marks the view's picture as out of date; setNeedsPlacement then does the same
    // for the ancestors'.
    ++m_displayGeneration;
    setNeedsPlacement();
}

void View::setNeedsPlacement()
{
    // Ancestors' pictures leave out a view drawn over them, and all within it.
    for (View *v = m_drawnOverAncestorPictures ? nullptr : m_superview; v; v = v->m_superview) {
        ++v->m_displayGeneration;
        // The picture of v itself contains the change, hence the count above, but pictures further
        // up leave v out.
        if (v->m_drawnOverAncestorPictures)
            break;
    }
    if (Window *w = window())
        w->setNeedsRedraw();
}

} // namespace ui
