// The tour's full-screen gift shows in the playing room, each pictured at a
// moment of its own on the hand clock.
#include "LQGiftAnimationModel.h"
#include "LQGiftCenter.h"
#include "LQGiftCupidAnimation.h"
#include "LQGiftHighHeelAnimation.h"
#include "LQGiftLobsterAnimation.h"
#include "LQGiftRingAnimation.h"
#include "LQGiftRoastPigAnimation.h"
#include "LQGiftWineAnimation.h"
#include "LQTour.h"

#include <memory>

namespace
{

// A viewer's gift, straight to the centre: the socket's own gifts would come
// at their own time, and the moment pictured is counted from the show's start.
// A show of the room's audience that comes between takes the stage first:
// the centre is then cleared and the gift played again.
template <class Show> LQTour::Step showStep(const char *name, const char *gid, qint64 atMs)
{
    constexpr int kFramesToShow = 30;
    const auto play = [gid] {
        static int serial = 0;
        LQGiftCenter *centre = LQGiftCenter::shareGiftCenter();
        centre->dismissGiftAnimation();
        centre->addGiftAnimationWithModel(
            LQGiftAnimationModel::initWithDataDict({ { "gid", QString::fromLatin1(gid) },
                { "num", 1 }, { "msgId", QStringLiteral("tour-show-%1").arg(++serial) },
                { "fromuser",
                    QVariantMap { { "uid", "10002" }, { "nickname", QStringLiteral("阿猫") },
                        { "level", "8" } } } }));
    };
    auto framesLeft = std::make_shared<int>(kFramesToShow);
    return { QString::fromLatin1(name),
        [play, framesLeft] {
            *framesLeft = kFramesToShow;
            play();
        },
        [play, framesLeft] {
            auto *show = dynamic_cast<Show *>(LQGiftCenter::shareGiftCenter()->animation());
            if (show && show->isAnimating())
                return true;
            if ((*framesLeft)-- <= 0) {
                *framesLeft = kFramesToShow;
                play();
            }
            return false;
        },
        5000, atMs };
}

} // namespace

std::vector<LQTour::Step> LQTour::giftShowSteps()
{
    return {
        showStep<LQGiftLobsterAnimation>("show-lobster-1.5s", "20008", 1500),
        showStep<LQGiftRoastPigAnimation>("show-roast-pig-2.0s", "20009", 2000),
        showStep<LQGiftHighHeelAnimation>("show-high-heel-1.0s", "20018", 1000),
        showStep<LQGiftRingAnimation>("show-ring-2.0s", "20019", 2000),
        showStep<LQGiftCupidAnimation>("show-cupid-6.5s", "20020", 6500),
        showStep<LQGiftWineAnimation>("show-wine-3.4s", "20010", 3400),
        showStep<LQGiftWineAnimation>("show-wine-11.0s", "20010", 11000),
    };
}
