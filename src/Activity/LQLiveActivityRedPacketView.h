#pragma once

#include "LQActivityBagView.h"

#include <functional>

// The activity button's form of the red bag: made with a bag id and a name,
// it grabs nothing itself; a tap hands the bag's state to its owner, who
// grabs and sets the state (every state change is animated).
class LQLiveActivityRedPacketView : public LQActivityBagView
{
public:
    LQLiveActivityRedPacketView(const QRectF &frame, const QString &bagName);

    // Made from the ring's rectangle and springing to the middle of the
    // visible screen; none without a host. Its rain is prepared over the
    // host's first screen and never started.
    static std::shared_ptr<LQLiveActivityRedPacketView> showRedPacketViewFromRect(
        const QRectF &rect, const QString &bid, const QString &bagName, ui::View *host);

    void setCurrentType(int type);
    // The owner's grab: the wobble while it runs, then its answer.
    void startGrab() { startWobble(); }
    void grabbed(const QVariantMap &reply) { showGrabbed(reply); }
    void grabRefused(int code, const QString &msg) { showGrabRefused(code, msg); }
    void showRedPacketDetailViewWithBid(const QString &bid, const QString &roomId);

    // The state at a tap; the button stays disabled until the owner enables it.
    std::function<void(int type)> redPacketClickHandler;

protected:
    void onClickRedPacket() override;
};
