/*
 * Shows the red bag over a host view and leaves the grab itself to whoever set the click handler.
 * The static maker sets the id and the shown flag and prepares the rain before attaching the bag,
 * then starts the spring; the other methods forward to the base view.
 */
#include "LQLiveActivityRedPacketView.h"

#include "Button.h"
#include "Screen.h"

LQLiveActivityRedPacketView::LQLiveActivityRedPacketView(
    const QRectF &frame, const QString &bagName)
    : LQActivityBagView(frame, {}, bagName)
{
}

std::shared_ptr<LQLiveActivityRedPacketView> LQLiveActivityRedPacketView::showRedPacketViewFromRect(
    const QRectF &rect, const QString &bid, const QString &bagName, ui::View *host)
{
    if (!host)
        return nullptr;
    auto bag = std::make_shared<LQLiveActivityRedPacketView>(rect, bagName);
    bag->setBid(bid);
    bag->setIsOnShow(true);
    bag->prepareRain(ui::Screen::main().bounds());
    host->addSubview(bag);
    bag->springToCentre();
    return bag;
}

void LQLiveActivityRedPacketView::setCurrentType(int type)
{
    changeToType(type, true);
}

void LQLiveActivityRedPacketView::onClickRedPacket()
{
    // Disabled before the handler runs, so a handler that enables the button at once has the last
    // word.
    redPacketBtn().setEnabled(false);
    if (redPacketClickHandler)
        redPacketClickHandler(currentType());
}

void LQLiveActivityRedPacketView::showRedPacketDetailViewWithBid(
    const QString &bid, const QString &roomId)
{
    turnIntoList(bid, roomId, true);
}
