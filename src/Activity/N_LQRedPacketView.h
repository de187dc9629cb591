#pragma once

#include "LQActivityBagView.h"
#include "N_LQLiveProgressActivityModel.h"

// The red bag a full progress ring lays over the room overlay: a tap grabs a
// share of it in diamonds, the bag shows the amount or why nothing was won,
// and a further tap turns it into the list of grabbers.
class N_LQRedPacketView : public LQActivityBagView
{
public:
    N_LQRedPacketView(const QRectF &frame, std::shared_ptr<N_LQLiveProgressActivityModel> model);

    // Makes a bag from the ring's rectangle (in the host's coordinates) and
    // springs it out with its rain; none without a host.
    static std::shared_ptr<N_LQRedPacketView> showRedPacketViewFromRect(
        const QRectF &rect, std::shared_ptr<N_LQLiveProgressActivityModel> model, ui::View *host);

    void dealWithRedPacketErrorCode(int code, const QString &msg);
    void showRedPacketDetailView();

    const std::shared_ptr<N_LQLiveProgressActivityModel> &model() const { return m_model; }

protected:
    void onClickRedPacket() override;

private:
    std::shared_ptr<N_LQLiveProgressActivityModel> m_model;
};
