#pragma once

#include "EdgeInsets.h"
#include "GestureRecognizer.h"
#include "RunLoop.h"
#include "ScrollMotion.h"
#include "ScrollViewDelegate.h"
#include "View.h"

#include <vector>

namespace ui
{

class PanGestureRecognizer;
class PinchGestureRecognizer;

// A view whose bounds origin (the content offset) moves under the finger:
// rubber-banding past the edges, momentum after a release, bouncing back,
// paging, animated offsets and zooming. All motion runs on the run loop's
// clock, one frame every 16 ms.
class ScrollView : public View, protected GestureRecognizerDelegate
{
public:
    enum class KeyboardDismissMode { None, OnDrag };
    static constexpr qreal DecelerationRateNormal = 0.998;
    static constexpr qreal DecelerationRateFast = 0.99;
    static constexpr qint64 kDefaultAnimationMs = 300;

    explicit ScrollView(const QRectF &frame = {});
    ~ScrollView() override;

    // Content geometry.
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size);
    QPointF contentOffset() const { return bounds().topLeft(); }
    // Every change of the offset, by the finger, by motion or by code, comes
    // through here.
    virtual void setContentOffset(const QPointF &offset);
    void setContentOffset(
        const QPointF &offset, bool animated, qint64 durationMs = kDefaultAnimationMs);
    EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(const EdgeInsets &inset);
    // The offsets the content rests between.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // The offset that shows the end of the content above the bottom inset; content
    // shorter than the view rests at the top (alwaysAtTop) or ends at its bottom.
    QPointF bottomContentOffset(bool alwaysAtTop) const;
    void scrollRectToVisible(const QRectF &rect, bool animated);

    // Behaviour.
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool on) { m_alwaysBounceHorizontal = on; }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool on) { m_pagingEnabled = on; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool on);
    qreal decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(qreal ratePerMs) { m_decelerationRate = ratePerMs; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool on) { m_showsVerticalIndicator = on; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool on) { m_showsHorizontalIndicator = on; }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool on) { m_scrollsToTop = on; }
    KeyboardDismissMode keyboardDismissMode() const { return m_keyboardDismissMode; }
    void setKeyboardDismissMode(KeyboardDismissMode mode) { m_keyboardDismissMode = mode; }

    // State.
    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_phase == Phase::Decelerating; }
    bool isScrollAnimating() const { return m_phase == Phase::Animating; }
    PanGestureRecognizer &panGestureRecognizer() const { return *m_pan; }

    void setDelegate(ScrollViewDelegate *delegate) { m_delegate = delegate; }
    ScrollViewDelegate *delegate() const { return m_delegate; }
    void addObserver(ScrollViewObserver *observer);
    void removeObserver(ScrollViewObserver *observer);

    // Zooming (active when the maximum exceeds the minimum and the delegate
    // names a view for zooming).
    qreal zoomScale() const { return m_zoomScale; }
    void setZoomScale(qreal scale, bool animated = false);
    qreal minimumZoomScale() const { return m_minimumZoomScale; }
    void setMinimumZoomScale(qreal scale) { m_minimumZoomScale = scale; }
    qreal maximumZoomScale() const { return m_maximumZoomScale; }
    void setMaximumZoomScale(qreal scale);
    // rect is in the zoomed view's own coordinates.
    void zoomToRect(const QRectF &rect, bool animated);

    // A status-bar tap: the one visible scroll view of the window that
    // scrolls to the top does so; with none or several, nothing happens.
    static bool scrollToTopForStatusBarTap(View &root);

    void layoutSubviews() override;
    // The wheel moves the content straight within its resting range; a pager
    // turns one page for a notch or a swipe. At the edge it goes on up the chain.
    bool scrollWheel(const QPointF &delta) override;

protected:
    // Subclasses (tables, collections) lay out their content here; called
    // after every change of the offset or the size.
    virtual void contentOffsetDidChange() { }
    // The finger started to drag the content.
    virtual void dragDidBegin() { }
    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;
    void touchesCancelled(const TouchSet &touches, const Event &event) override;
    // Whether the touch now down stopped a motion (such a tap selects nothing).
    bool touchStoppedMotion() const { return m_touchStoppedMotion; }
    void sizeDidChange();

    bool gestureRecognizerShouldBegin(GestureRecognizer &recognizer) override;
    bool shouldReceiveTouch(GestureRecognizer &recognizer, const Touch &touch) override;

private:
    enum class Phase { Idle, Decelerating, Animating };
    struct Axis {
        ScrollMotion motion;
        qint64 startMs = 0;
        bool active = false;
    };

    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void handlePan();
    void handlePinch();
    void beginDrag();
    void drag();
    void endDrag(bool cancelled);
    bool scrollByWheel(const QPointF &delta);
    bool turnPageByWheel(const QPointF &delta);
    QPointF pagingTarget(const QPointF &velocity) const;
    QPointF clampedOffset(const QPointF &offset) const;
    qreal rubberBand(qreal raw, qreal min, qreal max, qreal dimension) const;
    void startMotion(Phase phase, const ScrollMotion &x, const ScrollMotion &y);
    void tick();
    void stepAxis(Axis &axis, qreal min, qreal max, qreal &position);
    void finishMotion();
    void stopMotion();
    void updateIndicators();
    void hideIndicatorsLater();
    void applyZoom(qreal scale, const QPointF &anchorInZoomView, const QPointF &anchorInBounds);
    View *zoomView();
    template <class F> void notifyObservers(F &&call);

    QSizeF m_contentSize;
    EdgeInsets m_contentInset;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_pagingEnabled = false;
    bool m_scrollEnabled = true;
    bool m_showsVerticalIndicator = true;
    bool m_showsHorizontalIndicator = true;
    bool m_scrollsToTop = true;
    bool m_scrollingToTop = false;
    KeyboardDismissMode m_keyboardDismissMode = KeyboardDismissMode::None;
    qreal m_decelerationRate = DecelerationRateNormal;

    std::shared_ptr<PanGestureRecognizer> m_pan;
    std::shared_ptr<PinchGestureRecognizer> m_pinch;
    ScrollViewDelegate *m_delegate = nullptr;
    std::vector<ScrollViewObserver *> m_observers;

    bool m_tracking = false;
    bool m_dragging = false;
    bool m_touchStoppedMotion = false;
    QPointF m_dragStartOffset;
    Phase m_phase = Phase::Idle;
    bool m_wheelPageTurn = false; // the glide under way is a wheel's page turn
    QPointF m_wheelPageDelta; // the wheel's travel towards the next page
    qint64 m_lastWheelMs = 0;
    Axis m_x;
    Axis m_y;
    platform::TimerHandle m_ticker;

    View::Ptr m_verticalIndicator;
    View::Ptr m_horizontalIndicator;
    platform::TimerHandle m_indicatorHide;

    qreal m_zoomScale = 1;
    qreal m_minimumZoomScale = 1;
    qreal m_maximumZoomScale = 1;
    qreal m_pinchStartScale = 1;
    QPointF m_pinchAnchor;
};

} // namespace ui
