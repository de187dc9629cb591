#include "N_LQRedPacketView.h"

#include "Button.h"
#include "Conversions.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQLiveActivityServices.h"
#include "LQUserInfosModel.h"
#include "Screen.h"

#include <QRegularExpression>

namespace
{

constexpr int kGrabUnavailable = -20047;
constexpr int kGrabEmpty = -20015;
constexpr int kGrabExpired = -20004;
constexpr int kGrabRepeated = -20005;

// A balance is kept only as a whole number of 0 or more.
bool isBalance(const QString &text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]{1,18}$"));
    return wholeNumber.match(text).hasMatch();
}

} // namespace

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
    bag->setTransform(QTransform::fromScale(0.2, 0.2));
    bag->setIsOnShow(true);
    const QSizeF screen = ui::Screen::main().bounds().size();
    bag->prepareRain(QRectF(QPointF(screen.width(), 0), screen));
    host->addSubview(bag);
    bag->startRain(*host);
    bag->springToCentre();
    return bag;
}

void N_LQRedPacketView::onClickRedPacket()
{
    redPacketBtn().setEnabled(false);
    if (currentType() == Unopened) {
        startWobble();
        const auto &services = LQLiveActivityServices::shared();
        if (!services.openRedPacket)
            return;
        const std::weak_ptr<ui::View> weak = weak_from_this();
        services.openRedPacket(
            m_model ? m_model->complete : QString(), services.roomId(),
            [weak](const QVariantMap &reply) {
                if (const auto self = std::static_pointer_cast<N_LQRedPacketView>(weak.lock()))
                    self->grabbed(reply);
            },
            [weak](const QString &msg, int code) {
                const auto self = std::static_pointer_cast<N_LQRedPacketView>(weak.lock());
                if (!self)
                    return;
                self->stopWobble();
                self->redPacketBtn().setEnabled(true);
                self->dealWithRedPacketErrorCode(code, msg);
            });
        return;
    }
    if (currentType() >= Unavailable && currentType() <= OpenedByMyself)
        showRedPacketDetailView();
}

void N_LQRedPacketView::grabbed(const QVariantMap &reply)
{
    redPacketBtn().setEnabled(true);
    stopWobble();
    const QVariant num = reply.value("num");
    changeToType(Won, true,
        num.isNull() ? std::nullopt : std::optional<QString>(Conversions::stringWithObject(num)));
    const QString diamond
        = Conversions::stringWithObject(reply.value("cv").toMap().value("diamond"));
    const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
    if (me && isBalance(diamond))
        me->diamond = diamond;
}

void N_LQRedPacketView::dealWithRedPacketErrorCode(int code, const QString &msg)
{
    switch (code) {
    case kGrabUnavailable:
        changeToType(Unavailable, true);
        break;
    case kGrabEmpty:
    case kGrabExpired:
        changeToType(Late, true);
        break;
    case kGrabRepeated:
        changeToType(OpenedByMyself, true);
        break;
    default:
        LQDialogView::showDialog(msg);
        break;
    }
}

void N_LQRedPacketView::showRedPacketDetailView()
{
    turnIntoList(
        m_model ? m_model->complete : QString(), LQLiveActivityServices::shared().roomId(), false);
}
