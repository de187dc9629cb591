#pragma once

#include "LayerState.h"
#include "Responder.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace ui
{

class GestureRecognizer;
class LayerObserver;
class Window;

// A rectangle of the view tree, in points. Its frame lives in the
// superview's coordinates; its own content uses the bounds' coordinates
// (whose origin a scroll view moves). The transform applies about the
// center. Subviews are owned; the superview link is a plain pointer that the
// superview clears.
class View : public Responder, public std::enable_shared_from_this<View>
{
public:
    using Ptr = std::shared_ptr<View>;

    enum Autoresizing : unsigned {
        AutoresizingNone = 0,
        FlexibleLeftMargin = 1 << 0,
        FlexibleWidth = 1 << 1,
        FlexibleRightMargin = 1 << 2,
        FlexibleTopMargin = 1 << 3,
        FlexibleHeight = 1 << 4,
        FlexibleBottomMargin = 1 << 5,
    };

    explicit View(const QRectF &frame = {});
    ~View() override;

    // Geometry.
    QRectF frame() const;
    virtual void setFrame(const QRectF &frame);
    QRectF bounds() const { return m_layer.bounds; }
    virtual void setBounds(const QRectF &bounds);
    QPointF center() const { return m_layer.center; }
    void setCenter(const QPointF &center);
    QTransform transform() const { return m_layer.transform; }
    void setTransform(const QTransform &transform);

    // Single components of the frame and center (each setter keeps the rest).
    qreal x() const { return frame().x(); }
    qreal y() const { return frame().y(); }
    qreal width() const { return frame().width(); }
    qreal height() const { return frame().height(); }
    qreal centerX() const { return center().x(); }
    qreal centerY() const { return center().y(); }
    QSizeF size() const { return frame().size(); }
    QPointF origin() const { return frame().topLeft(); }
    void setX(qreal x)
    {
        QRectF f = frame();
        f.moveLeft(x);
        setFrame(f);
    }
    void setY(qreal y)
    {
        QRectF f = frame();
        f.moveTop(y);
        setFrame(f);
    }
    void setWidth(qreal w)
    {
        QRectF f = frame();
        f.setWidth(w);
        setFrame(f);
    }
    void setHeight(qreal h)
    {
        QRectF f = frame();
        f.setHeight(h);
        setFrame(f);
    }
    void setCenterX(qreal x) { setCenter(QPointF(x, center().y())); }
    void setCenterY(qreal y) { setCenter(QPointF(center().x(), y)); }
    void setSize(const QSizeF &s) { setFrame(QRectF(frame().topLeft(), s)); }
    void setOrigin(const QPointF &p)
    {
        QRectF f = frame();
        f.moveTopLeft(p);
        setFrame(f);
    }

    // Appearance.
    qreal alpha() const { return m_layer.alpha; }
    void setAlpha(qreal alpha);
    bool isHidden() const { return m_layer.hidden; }
    void setHidden(bool hidden);
    bool clipsToBounds() const { return m_layer.masksToBounds; }
    void setClipsToBounds(bool clips);
    QColor backgroundColor() const { return m_layer.backgroundColor; }
    void setBackgroundColor(const QColor &color);
    qreal cornerRadius() const { return m_layer.cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal borderWidth() const { return m_layer.borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_layer.borderColor; }
    void setBorderColor(const QColor &color);
    void setShadow(const QColor &color, qreal opacity, qreal radius, const QPointF &offset);
    void setShadowPath(const QPainterPath &path);
    // A path in bounds coordinates; only what lies inside it is drawn.
    void setMaskPath(const QPainterPath &path);
    QPainterPath maskPath() const { return m_layer.maskPath; }
    // Another view whose drawn alpha masks this one (laid out in bounds coordinates).
    void setMaskView(Ptr mask);
    View *maskView() const { return m_maskView.get(); }
    // Inherited from the superview when not set; the system blue at the root.
    QColor tintColor() const;
    void setTintColor(const QColor &color);
    // The subtree is drawn from a cached picture while it does not change.
    bool shouldRasterize() const { return m_layer.shouldRasterize; }
    void setShouldRasterize(bool on);
    // For a view that changes every frame under a rasterized ancestor (a
    // scrolling line): the ancestors' pictures leave it out and stay valid
    // while it changes, and it is drawn over them, placed, clipped and faded
    // by the views between. It then comes after everything else the
    // rasterized ancestor draws, so nothing drawn after it there may overlap
    // it, and no mask view between them applies.
    bool drawnOverAncestorPictures() const { return m_drawnOverAncestorPictures; }
    void setDrawnOverAncestorPictures(bool on);

    // The model state and what is drawn (the same unless an animation
    // installed a presentation state).
    const LayerState &layer() const { return m_layer; }
    const LayerState &presentationLayer() const;
    void setPresentationLayer(std::optional<LayerState> state);
    // The same, the state copied over the one installed (an animation's every frame).
    void setPresentationLayer(const LayerState &state);
    // One process-wide observer told before any model property changes.
    static void setLayerObserver(LayerObserver *observer);

    // Interaction.
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    bool isMultipleTouchEnabled() const { return m_multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouchEnabled = enabled; }
    // Animations that do not allow interaction make the view (and what it
    // holds) ignore touches until each of them ends.
    void beginIgnoringTouches() { ++m_touchBlocks; }
    void endIgnoringTouches() { m_touchBlocks = std::max(0, m_touchBlocks - 1); }
    bool isIgnoringTouches() const { return m_touchBlocks > 0; }

    // Tags.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    View *viewWithTag(int tag);

    // The tree.
    View *superview() const { return m_superview; }
    const std::vector<Ptr> &subviews() const { return m_subviews; }
    void addSubview(Ptr view);
    void insertSubview(Ptr view, int index);
    void insertSubviewAbove(Ptr view, const View *sibling);
    void insertSubviewBelow(Ptr view, const View *sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View *view);
    void sendSubviewToBack(const View *view);
    bool isDescendantOf(const View *view) const;
    virtual Window *window() const;

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();
    virtual void layoutSubviews() { }
    virtual QSizeF sizeThatFits(const QSizeF &size) const;
    void sizeToFit();
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool on) { m_autoresizesSubviews = on; }

    // Conversion between views of one tree; nullptr means the root (window).
    QPointF convertPointTo(const QPointF &point, const View *view) const;
    QPointF convertPointFrom(const QPointF &point, const View *view) const;
    QRectF convertRectTo(const QRectF &rect, const View *view) const;
    QRectF convertRectFrom(const QRectF &rect, const View *view) const;
    // Maps this view's bounds coordinates into its superview's (model state).
    QTransform transformToSuperview() const;
    QTransform transformToRoot() const;

    // Hit testing: hidden, nearly transparent and non-interactive views and
    // everything outside a view's bounds are skipped. A moving view is hit
    // where it is drawn (its presentation state), not where its model is.
    virtual View *hitTest(const QPointF &point, const Event *event);
    virtual bool pointInside(const QPointF &point, const Event *event) const;

    // Gesture recognisers see a touch before the view does.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer *recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>> &gestureRecognizers() const
    {
        return m_recognizers;
    }

    // The responder chain: view -> its view controller -> superview -> window.
    Responder *nextResponder() const override;
    // The controller whose root view this is; the controller clears it.
    void setViewController(Responder *controller) { m_viewController = controller; }
    Responder *viewController() const { return m_viewController; }
    // The first view controller up the responder chain, or nullptr.
    Responder *owningViewController() const;
    template <class T> T *owningController() const
    {
        return dynamic_cast<T *>(owningViewController());
    }

    // Drawing: custom views paint their content here, in bounds coordinates,
    // over the background and under the subviews.
    virtual void draw(QPainter &painter, const QRectF &rect);
    // For a view whose layer adds nothing of its own (no subviews, background,
    // border, shadow or clip): draws what draw would, placed on the device by
    // toDevice instead of the painter's transform, and answers true; the
    // renderer then keeps no painter state for it. False, drawing nothing:
    // drawn the usual way.
    virtual bool drawPlaced(QPainter &, const QTransform &, const QRectF &) { return false; }
    // What of rect (as draw gets it) the view's own drawing surely paints
    // opaque at full opacity, or an empty rectangle: what it hides of its
    // background and of the views behind need not be filled.
    virtual QRectF opaqueContentRect(const QRectF &rect) const;
    void setNeedsDisplay();
    // Grows whenever what the subtree draws may have changed; moving the view
    // itself (center, transform, alpha, hidden) leaves it.
    quint64 displayGeneration() const { return m_displayGeneration; }

protected:
    // Tree notifications for subclasses.
    virtual void willMoveToSuperview(View *newSuperview) { }
    virtual void didMoveToSuperview() { }
    virtual void willMoveToWindow(Window *newWindow) { }
    virtual void didMoveToWindow() { }
    virtual void didAddSubview(View *subview) { }
    virtual void willRemoveSubview(View *subview) { }
    // The window a view belongs to; the Window class answers itself.
    virtual Window *windowOfRoot() const { return nullptr; }

private:
    void willChangeLayer();
    // A change of where the view is drawn, not of what it draws.
    void setNeedsPlacement();
    void sizeChanged(const QSizeF &oldSize);
    void autoresize(const QSizeF &oldSuperSize, const QSizeF &newSuperSize);
    void attach(Ptr view, int index);
    // Marks the view for layout without marking its drawing changed.
    void markForLayout();
    void notifyWindowChange(Window *from, Window *to, bool before);
    int indexOf(const View *view) const;

    LayerState m_layer;
    std::optional<LayerState> m_presentation;
    Ptr m_maskView;
    QColor m_tintColor;
    View *m_superview = nullptr;
    std::vector<Ptr> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;
    Responder *m_viewController = nullptr;
    int m_tag = 0;
    int m_touchBlocks = 0;
    unsigned m_autoresizingMask = AutoresizingNone;
    bool m_autoresizesSubviews = true;
    bool m_userInteractionEnabled = true;
    bool m_multipleTouchEnabled = false;
    bool m_needsLayout = true;
    bool m_layoutBelow = false; // some view of the subtree needs layout
    bool m_drawnOverAncestorPictures = false;
    quint64 m_displayGeneration = 0;
};

// Told before a model property of any view changes, with the state before
// the change (animation blocks record the from-values this way).
class LayerObserver
{
public:
    virtual ~LayerObserver() = default;
    virtual void layerWillChange(View &view, const LayerState &before) = 0;
};

} // namespace ui
