#pragma once

#include "ObserverList.h"
#include "ViewController.h"
#include "ViewTransition.h"

namespace ui
{

class GestureRecognizerDelegate;
class PanGestureRecognizer;

// A centre screen over a left drawer. The centre slides right to uncover
// the drawer (never further than the drawer's width); a pan opens or closes
// it according to the gesture modes, a tap on the uncovered centre closes it.
// The visual-state callback follows every move with the visible fraction of
// the drawer, which is exactly 1.0 once it is fully open.
class DrawerController : public ViewController
{
public:
    enum OpenGesture : unsigned {
        OpenNone = 0,
        OpenPanningBezel = 1 << 0, // a pan that starts near the left edge
        OpenPanningCentre = 1 << 1, // a pan anywhere on the centre
    };
    enum CloseGesture : unsigned {
        CloseNone = 0,
        ClosePanningCentre = 1 << 0,
        ClosePanningDrawer = 1 << 1,
        CloseTapCentre = 1 << 2,
        CloseAll = ClosePanningCentre | ClosePanningDrawer | CloseTapCentre,
    };
    using VisualState = std::function<void(DrawerController &, qreal visibleFraction)>;

    static constexpr qreal kDefaultBezelWidth = 50;
    static constexpr qint64 kFullSlideDurationMs = 300;
    static constexpr qreal kFlickVelocity = 200; // points per second

    DrawerController(Ptr centre, Ptr left);
    ~DrawerController() override;

    ViewController *centreViewController() const { return m_centre.get(); }
    ViewController *leftDrawerViewController() const { return m_left.get(); }

    qreal maximumLeftDrawerWidth() const { return m_drawerWidth; }
    void setMaximumLeftDrawerWidth(qreal width);
    qreal bezelWidth() const { return m_bezelWidth; }
    void setBezelWidth(qreal width) { m_bezelWidth = width; }
    unsigned openGestureMode() const { return m_openModes; }
    void setOpenGestureMode(unsigned modes) { m_openModes = modes; }
    unsigned closeGestureMode() const { return m_closeModes; }
    void setCloseGestureMode(unsigned modes) { m_closeModes = modes; }
    void setCentreShadow(const QColor &color, qreal opacity, qreal radius);
    void setVisualStateCallback(VisualState callback) { m_visualState = std::move(callback); }

    bool isOpen() const { return m_offset > 0; }
    qreal visibleFraction() const;
    void openDrawer(bool animated, Completion completion = {});
    void closeDrawer(bool animated, Completion completion = {});
    void toggleDrawer(bool animated, Completion completion = {});

    // Whether a pan starting at this point (in the drawer's view) may move it.
    bool panMayStartAt(const QPointF &point) const;

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::vector<ViewController *> childrenForAppearance() const override;

private:
    void setOffset(qreal offset);
    void slideTo(qreal target, bool animated, Completion completion);
    void panned();
    void leftWillShow(bool showing);
    void leftDidSettle();

    Ptr m_centre;
    Ptr m_left;
    View::Ptr m_centreHolder;
    View::Ptr m_tapCatcher;
    std::shared_ptr<PanGestureRecognizer> m_pan;
    std::unique_ptr<GestureRecognizerDelegate> m_panGate;
    ViewTransition m_slide;
    Subscription m_escape;
    VisualState m_visualState;
    qreal m_drawerWidth = 0;
    qreal m_bezelWidth = kDefaultBezelWidth;
    qreal m_offset = 0;
    qreal m_panStartOffset = 0;
    unsigned m_openModes = OpenPanningBezel;
    unsigned m_closeModes = CloseAll;
};

} // namespace ui
