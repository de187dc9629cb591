/*
 * Ties six full-screen show classes to their gift type numbers, so that the animation factory can
 * build the right one for a given frame.
 */
#include "LQGiftShows.h"

#include "LQGiftCupidAnimation.h"
#include "LQGiftHighHeelAnimation.h"
#include "LQGiftLobsterAnimation.h"
#include "LQGiftRingAnimation.h"
#include "LQGiftRoastPigAnimation.h"
#include "LQGiftWineAnimation.h"

namespace
{

template <class Show> void registerShow(int type)
{
    // The lambda captures nothing: Show is fixed by the template argument, so each registration
    // gets its own creating function.
    LQGiftAnimation::registerAnimationType(
        type, [](const QRectF &frame) { return std::make_shared<Show>(frame); });
}

} // namespace

void LQGiftShows::registerShows()
{
    registerShow<LQGiftRingAnimation>(LQGiftAnimation::Ring);
    registerShow<LQGiftHighHeelAnimation>(LQGiftAnimation::HighHeel);
    registerShow<LQGiftCupidAnimation>(LQGiftAnimation::Cupid);
    registerShow<LQGiftLobsterAnimation>(LQGiftAnimation::Lobster);
    registerShow<LQGiftRoastPigAnimation>(LQGiftAnimation::RoastPig);
    registerShow<LQGiftWineAnimation>(LQGiftAnimation::Wine);
}
