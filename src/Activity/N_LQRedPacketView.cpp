/*
 * Lays a red bag over a host view and takes it through its taps: on an unopened bag a tap asks the
 * service to open it, and once the result is known a tap turns the bag into the list. The states,
 * the rain and the animations come from LQActivityBagView.
 */
#include "N_LQRedPacketView.h"

#include "Button.h"
#include "LQLiveActivityServices.h"
#include "Screen.h"

// The base is built before m_model, so the id and title are read while model still holds its
// value; a null model gives empty texts.
N_LQRedPacketView::N_LQRedPacketView(
    const QRectF &frame, std::shared_ptr<N_LQLiveProgressActivityModel> model)
    : LQActivityBagView(
        frame, model ? model->complete : QString(), model ? model->title : QString())
    , m_model(std::move(model))
{
}

std::shared_ptr<N_LQRedPacketView> N_LQRedPacketView::showRedPacketViewFromRect(
    const QRectF &rect, std::shared_ptr<N_LQLiveProgressActivityModel> model, ui::View *host)
{
    if (!host)
        return nullptr;
    auto bag = std::make_shared<N_LQRedPacketView>(rect, std::move(model));
    bag->setIsOnShow(true);
    const QSizeF screen = ui::Screen::main().bounds().size();
    // The rain's area lies one screen to the right: on a 375 by 667 screen its left edge is at x
    // 375.
    bag->prepareRain(QRectF(QPointF(screen.width(), 0), screen));
    host->addSubview(bag);
    bag->startRain(*host);
    bag->springToCentre();
    return bag;
}

void N_LQRedPacketView::onClickRedPacket()
{
    // Disabled first, so that another tap cannot send a second request while one is out.
    redPacketBtn().setEnabled(false);
    if (currentType() == Unopened) {
        startWobble();
        const auto &services = LQLiveActivityServices::shared();
        if (!services.openRedPacket)
            return;
        // The request does not keep the bag alive; an answer that comes after the bag is gone is
        // dropped.
        const std::weak_ptr<ui::View> weak = weak_from_this();
        services.openRedPacket(
            m_model ? m_model->complete : QString(), services.roomId(),
            [weak](const QVariantMap &reply) {
                if (const auto self = std::static_pointer_cast<N_LQRedPacketView>(weak.lock()))
                    self->showGrabbed(reply);
            },
            [weak](const QString &msg, int code) {
                if (const auto self = std::static_pointer_cast<N_LQRedPacketView>(weak.lock()))
                    self->showGrabRefused(code, msg);
            });
        return;
    }
    // The range relies on the order of the enumerators: a state added between these two would open
    // the list too.
    if (currentType() >= Unavailable && currentType() <= OpenedByMyself)
        showRedPacketDetailView();
}

void N_LQRedPacketView::dealWithRedPacketErrorCode(int code, const QString &msg)
{
    showGrabRefused(code, msg);
}

void N_LQRedPacketView::showRedPacketDetailView()
{
    turnIntoList(
        m_model ? m_model->complete : QString(), LQLiveActivityServices::shared().roomId(), false);
}
