// The tour's look at the room's activity corner: the static picture and the
// ring part-filled, the full ring, the red bag springing out and grabbed on
// the hand clock, the grabbers' card, a bag that came too late, and the
// activity's page with its share button.
#include "Button.h"
#include "LQHttpHelper.h"
#include "LQLiveActivityRedPacketListView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLiveRoomParts.h"
#include "LQServerUrls.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "LQTourStandin.h"
#include "LQWebViewController.h"
#include "N_LQLiveActivityView.h"
#include "N_LQLiveProgressActivityView.h"
#include "N_LQLiveStaticActivityView.h"
#include "N_LQRedPacketView.h"
#include "NavigationController.h"

#include <cstdio>

namespace
{

// Share of the goal posted for the part-filled ring. It must lie strictly between 0 and 1, as the
// corner step waits for a progress in that open range; a goal of 1000 gives 300 points.
constexpr double kTourActivityRate = 0.3;
// Sent as the pushed bag's id and then looked for as its bid, so the late step can tell its own
// bag from one left by an earlier step.
const QString kTourLateBag = QStringLiteral("9999");

// Corner, ring and bag are looked up afresh on each call, each through the one before. A missing
// link gives null, so checks can be polled while the room is still building.
N_LQLiveActivityView *tourCorner()
{
    const auto &parts = LQLiveHelper::getInstance().roomParts;
    return parts ? &parts->activityView() : nullptr;
}

N_LQLiveProgressActivityView *tourRing()
{
    auto *corner = tourCorner();
    return corner ? corner->progressActivityView() : nullptr;
}

N_LQRedPacketView *tourBag()
{
    auto *ring = tourRing();
    return ring ? ring->redPacketView() : nullptr;
}

QString tourActivityRoom()
{
    // Needs the live screen to exist: it is read without a check.
    return LQLiveHelper::getInstance().liveVC->roomId;
}

// The stand-in's demo hook: the room's ring to a number of points (none: full).
void setActivityPoints(const QString &num)
{
    QVariantMap params { { "roomId", tourActivityRoom() } };
    // An empty number is left out of the parameters altogether; that absence, not a 0, asks for
    // the full ring.
    if (!num.isEmpty())
        params.insert("num", num);
    // A refusal is only printed. Whether the points arrived is judged by the ring's own progress
    // in the step's check.
    tourStandinPost(
        QStringLiteral("activitypoints.html"), params, {}, [](const QVariantMap &reply, int code) {
            std::fprintf(stderr, "tour: the stand-in's ring took no points (%d %s)\n", code,
                qPrintable(reply.value("msg").toString()));
        });
}

// A bag laid again by a tap on the ring (a tap shows the bag once more).
void layBagAgain()
{
    // The old bag goes first and without animation, so the bag seen after the tap is newly laid
    // and its spring starts from the beginning.
    if (auto *bag = tourBag())
        bag->dismissAllRedPacketViewWithAnimate(false);
    if (auto *ring = tourRing())
        tourTap(ring);
}

bool bagOnShow()
{
    auto *bag = tourBag();
    // True from the moment the bag is laid, even while it is still springing; the steps that
    // picture the spring rely on that. bagSettled is the check for a bag at rest.
    return bag && bag->isOnShow() && bag->superview();
}

bool bagSettled(int type)
{
    auto *bag = tourBag();
    // The type may change before the motion ends, so an identity transform is asked for as well:
    // the bag then stands at its full size.
    return bag && bag->currentType() == type && bag->transform().isIdentity();
}

} // namespace

// The order matters: the grab needs the bag laid by the step before, the grabbers' card needs the
// bag won, and the way back needs the web page on top.
std::vector<LQTour::Step> LQTour::activitySteps()
{
    // Part-filled: a share of the goal the corner's reply named.
    Step corner { "activity-corner",
        [] {
            auto *ring = tourRing();
            // Without a ring or its model the total is 0 and "0" is posted, which does not ask for
            // a full ring; the check then stays false, since it wants a progress above 0.
            const qint64 total = ring && ring->model() ? ring->model()->total.toLongLong() : 0;
            setActivityPoints(QString::number(qint64(total * kTourActivityRate)));
        },
        [] {
            auto *c = tourCorner();
            auto *ring = tourRing();
            return c && c->staticActivityView() && !c->staticActivityView()->isHidden() && ring
                && !ring->isHidden() && ring->progress() > 0 && ring->progress() < 1;
        } };
    corner.timeoutMs = 10000;
    Step full { "activity-ring-full", [] { setActivityPoints({}); },
        [] {
            auto *ring = tourRing();
            // The full ring alone is not enough: its red packet picture and the bag itself must be
            // there too, since the next steps lay that bag again.
            return ring && ring->progress() >= 1 && !ring->redPacketImageView().isHidden()
                && bagOnShow();
        } };
    full.handClockMs = 1500;
    Step springing { "activity-bag-0.3s", [] { layBagAgain(); }, [] { return bagOnShow(); } };
    // The same moment as in the step's name: 300 ms is 0.3 s into the spring, and 1000 ms in the
    // next step is 1.0 s.
    springing.handClockMs = 300;
    Step named { "activity-bag-1.0s", [] { layBagAgain(); }, [] { return bagOnShow(); } };
    named.handClockMs = 1000;
    Step grabbed { "activity-bag-won-0.35s",
        [] {
            if (auto *bag = tourBag())
                bag->redPacketBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
        },
        [] {
            auto *bag = tourBag();
            // Met as soon as the bag turns to won, without waiting for rest, so that 350 ms can
            // show it in motion; the step after waits for it to settle.
            return bag && bag->currentType() == LQActivityBagView::Won;
        } };
    grabbed.handClockMs = 350;
    return {
        corner,
        full,
        springing,
        named,
        grabbed,
        { "activity-bag-won", [] {}, [] { return bagSettled(LQActivityBagView::Won); } },
        { "activity-grabbers",
            [] {
                // The same button that grabbed the bag, tapped on the won bag, brings up the
                // grabbers' card.
                if (auto *bag = tourBag())
                    tourTap(&bag->redPacketBtn());
            },
            [] {
                auto *bag = tourBag();
                auto *list = bag ? bag->detailView() : nullptr;
                return list && list->superview() && !list->isLoading()
                    && !list->dataSource().isEmpty() && list->transform().isIdentity();
            } },
        // A bag the service no longer has: the grab comes too late.
        { "activity-bag-late",
            [] {
                if (auto *bag = tourBag())
                    bag->dismissAllRedPacketViewWithAnimate(false);
                // The frame reports 1000 of 1000, a goal just met, and names the late bag as the
                // one it completes.
                LQTour::roomPush(tourActivityRoom(), 10023,
                    { { "act",
                        QVariantMap { { "processcode", 1 }, { "num", 1000 }, { "total", 1000 },
                            { "complete", kTourLateBag } } } });
            },
            [] {
                auto *bag = tourBag();
                if (!bag || bag->bid() != kTourLateBag)
                    return false;
                // The grab is sent from the check because the bag exists only after the push has
                // arrived. Later polls send it again only while the bag is still unopened, at rest
                // and its button enabled.
                if (bag->currentType() == LQActivityBagView::Unopened
                    && bag->redPacketBtn().isEnabled() && bag->transform().isIdentity())
                    bag->redPacketBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
                return bagSettled(LQActivityBagView::Late);
            } },
        { "activity-web",
            [] {
                // The bag is cleared away first so that it cannot lie over the static picture when
                // that is tapped.
                if (auto *bag = tourBag())
                    bag->dismissAllRedPacketViewWithAnimate(false);
                if (auto *c = tourCorner())
                    tourTap(c->staticActivityView());
            },
            [] {
                // The cast gives null while another page is on top; after that the title and the
                // share button are still waited for.
                auto *web = dynamic_cast<LQWebViewController *>(
                    LQLiveHelper::getInstance().navLive->topViewController());
                return web && web->shouldShowShareBtn() && !web->title().isEmpty();
            } },
        { "activity-web-back",
            [] { (void)LQLiveHelper::getInstance().navLive->popViewController(false); },
            [] {
                return LQLiveHelper::getInstance().navLive->topViewController()
                    == LQLiveHelper::getInstance().liveVC.get();
            } },
    };
}
