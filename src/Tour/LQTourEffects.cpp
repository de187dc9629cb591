// The tour's look at the room effects over a playing room, each on the hand
// clock at a moment of its run: likes, bullets, a vehicle arrival and the
// snow; then the garage, pushed over the room and taken away again.
#include "LQBulletsView.h"
#include "LQEmitterView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQMotoringWareHouseViewController.h"
#include "LQMotorsView.h"
#include "LQSnowFLowEmitter.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "NavigationController.h"
#include "Screen.h"

namespace
{

constexpr int kTourLikes = 12;
constexpr size_t kTourLikesFlying = 6;
constexpr int kTourBullets = 4;

QString tourRoom()
{
    return LQLiveHelper::getInstance().liveVC->roomId;
}

QVariantMap bulletLine(int index)
{
    const QString uid = QString::number(90001 + index % 3);
    const QString level = QString::number(5 + index * 7);
    return { { "code", 1 }, { "msg", QStringLiteral("弹幕飞过 %1 号").arg(index + 1) },
        { "msgdata",
            QVariantMap { { "id", QStringLiteral("tour-bullet-%1").arg(index) }, { "uid", uid },
                { "type", "1" }, { "danmu", "1" },
                { "nickname", QStringLiteral("观众%1").arg(index + 1) },
                { "face", QStringLiteral("face/%1.jpg").arg(uid) }, { "sex", "1" },
                { "level", level }, { "lev", level }, { "isnew", "0" } } } };
}

// Held between the snow step and the next, which takes it away.
std::shared_ptr<LQSnowFLowEmitter> &tourSnow()
{
    static std::shared_ptr<LQSnowFLowEmitter> snow;
    return snow;
}

std::shared_ptr<LQMotoringWareHouseViewController> &tourGarage()
{
    static std::shared_ptr<LQMotoringWareHouseViewController> garage;
    return garage;
}

} // namespace

std::vector<LQTour::Step> LQTour::roomEffectsSteps()
{
    Step likes { "likes-3.0s",
        [] {
            LQTour::roomPush(tourRoom(), 11003, { { "uid", "90002" }, { "num", kTourLikes } });
        },
        // Flights start at the frame after their launch, so the tour steps
        // frame by frame through the first 2.5 s of the burst (six hearts).
        [] {
            auto *overlay = tourRoomOverlay();
            return overlay && overlay->emitter().subviews().size() >= kTourLikesFlying;
        } };
    likes.handClockMs = 500;
    Step bullets { "bullets-4.0s",
        [] {
            for (int i = 0; i < kTourBullets; ++i)
                LQTour::roomPush(tourRoom(), 10023, bulletLine(i));
        },
        [] {
            auto *overlay = tourRoomOverlay();
            return overlay && int(overlay->bulletsView().bulletCellArr().size()) >= kTourBullets;
        } };
    bullets.handClockMs = 4000;
    Step vehicle { "vehicle-1.5s",
        [] {
            const QString name = QStringLiteral("阿猫");
            LQTour::roomPush(tourRoom(), 10044,
                { { "user", QVariantMap { { "uid", "10002" } } },
                    { "vehicle", QVariantMap { { "resource", "motoring/3.png" } } },
                    { "tips",
                        QVariantMap { { "msg", name + QStringLiteral("#LV:12# 开着小跑车来了") },
                            { "color", QVariantList { "ffd200" } },
                            { "mark",
                                QVariantList {
                                    QStringLiteral("0-%1").arg(name.size() - 1) } } } } });
        },
        [] {
            auto *overlay = tourRoomOverlay();
            return overlay && overlay->motorsView() && overlay->motorsView()->isAnimating();
        } };
    vehicle.handClockMs = 1500;
    // The live activity's red bag starts the snow over the overlay's second page.
    Step snow { "snow-5.0s",
        [] {
            auto *overlay = tourRoomOverlay();
            if (!overlay)
                return;
            const QSizeF screen = ui::Screen::main().bounds().size();
            tourSnow()
                = std::make_shared<LQSnowFLowEmitter>(QRectF(QPointF(screen.width(), 0), screen));
            overlay->addSubview(tourSnow());
            tourSnow()->startSnowing();
        },
        [] { return tourSnow() && tourSnow()->snowEmitterLayer() && tourSnow()->superview(); } };
    snow.handClockMs = 5000;
    // The list is in; the refresh header's closing is waited out on the hand clock.
    Step garage { "garage",
        [] {
            if (tourSnow())
                tourSnow()->removeAnimation();
            tourSnow().reset();
            tourGarage() = std::make_shared<LQMotoringWareHouseViewController>();
            LQLiveHelper::getInstance().navLive->pushViewController(tourGarage(), false);
        },
        [] {
            const auto &shown = tourGarage();
            return shown && !shown->motoringArr().isEmpty()
                && LQLiveHelper::getInstance().navLive->topViewController() == shown.get();
        } };
    garage.handClockMs = 2000;
    return {
        likes,
        bullets,
        vehicle,
        snow,
        garage,
        { "garage-back",
            [] { (void)LQLiveHelper::getInstance().navLive->popViewController(false); },
            [] {
                const bool back = LQLiveHelper::getInstance().navLive->topViewController()
                    == LQLiveHelper::getInstance().liveVC.get();
                if (back)
                    tourGarage().reset();
                return back;
            } },
    };
}
