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

namespace
{

// A viewer's gift, straight to the centre: the socket's own gifts would come
// at their own time, and the moment pictured is counted from this start.
template <class Show> LQTour::Step showStep(const char *name, const char *gid, qint64 atMs)
{
    static int serial = 0;
    const QString msgId = QStringLiteral("tour-show-%1").arg(++serial);
    return { QString::fromLatin1(name),
        [gid, msgId] {
            LQGiftCenter *centre = LQGiftCenter::shareGiftCenter();
            centre->dismissGiftAnimation();
            centre->addGiftAnimationWithModel(LQGiftAnimationModel::initWithDataDict(
                { { "gid", QString::fromLatin1(gid) }, { "num", 1 }, { "msgId", msgId },
                    { "fromuser",
                        QVariantMap { { "uid", "10002" }, { "nickname", QStringLiteral("阿猫") },
                            { "level", "8" } } } }));
        },
        [] {
            auto *show = dynamic_cast<Show *>(LQGiftCenter::shareGiftCenter()->animation());
            return show && show->isAnimating();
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
