/*
 * Drives the ring from two sources: a reply replaces the whole model, while a push writes new
 * counters into the model already held. Both paths end either in the filling state, with the
 * missing points as its text, or in the full state, which may lay a red bag over the host view.
 * Laying a bag starts a timer whose end is passed on through redPacketTimeOutHander. The host view
 * has to be set beforehand, or no bag appears.
 */
#include "N_LQLiveProgressActivityView.h"

#include "ImageView.h"
#include "LQDialogView.h"
#include "LQImageViewWebImage.h"
#include "LQLiveActivityServices.h"
#include "N_LQRedPacketView.h"
#include "TapGestureRecognizer.h"

N_LQLiveProgressActivityView::N_LQLiveProgressActivityView(
    const QRectF &frame, qreal progressLineWidth)
    : LQActivityRingView(frame, progressLineWidth)
{
    initUI();
}

N_LQLiveProgressActivityView::~N_LQLiveProgressActivityView() = default;

void N_LQLiveProgressActivityView::initUI()
{
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { onTapProgressActivityView(); }));
}

void N_LQLiveProgressActivityView::setupProgressActivityWithModel(
    std::shared_ptr<N_LQLiveProgressActivityModel> model, bool shouldShowTip)
{
    m_model.reset();
    if (LQBaseModel::isNullWithModel(model)) {
        cleanProgressActivity();
        return;
    }
    // Held before processcode is checked; cleanProgressActivity() drops it again when the ring is
    // not to be shown.
    m_model = std::move(model);
    if (!activityShowsRing(m_model->processcode)) {
        cleanProgressActivity();
        return;
    }
    setHidden(false);
    LQImageViewWebImage::setWebImageWithSubURLString(roundImageView(), m_model->icon, {});
    if (activityInteger(m_model->complete) < 1)
        showFilling(shouldShowTip);
    else
        showFull(shouldShowTip);
}

void N_LQLiveProgressActivityView::updateWithModel(
    const std::shared_ptr<N_LQLiveProgressActivityModel> &model)
{
    // A push before any reply has no model to go into and lays no bag.
    if (!m_model || !model)
        return;
    // The counters are written into the held object, so title, icon and exptime stay those of the
    // last reply.
    m_model->processcode = model->processcode;
    m_model->complete = model->complete;
    m_model->total = model->total;
    m_model->num = model->num;
    if (activityInteger(model->complete) < 1)
        showFilling(false);
    else
        showFull(false);
}

void N_LQLiveProgressActivityView::showFilling(bool shouldShowTip)
{
    m_timer.cancel();
    // No goal (0, negative or missing) draws an empty ring, never NaN.
    setProgressOf(activityNumber(m_model->num), activityNumber(m_model->total));
    // With num 30 of total 100 the remaining count is 70, and the tip carries the same number.
    const qint64 missing = activityInteger(m_model->total) - activityInteger(m_model->num);
    setupRemainCount(QString::number(missing));
    if (shouldShowTip)
        LQDialogView::showDialog(kTipFormat.arg(missing));
}

void N_LQLiveProgressActivityView::showFull(bool repeat)
{
    setProgress(1);
    setRedpacketImageHidden(false);
    showRedPacketWithRepeat(repeat);
}

void N_LQLiveProgressActivityView::showRedPacketWithRepeat(bool repeat)
{
    if (!m_model)
        return;
    // A push passes repeat as false, so a bag with the same id is not laid twice. m_redPacketView
    // keeps pointing at a dismissed bag, which lets this comparison work after the bag has gone.
    if (!repeat && m_redPacketView && m_redPacketView->bid() == m_model->complete)
        return;
    if (!LQLiveActivityServices::shared().living())
        return;
    if (m_redPacketView && m_redPacketView->isOnShow())
        return;
    const auto host = m_redPacketBGView.lock();
    if (!host)
        return;
    if (m_redPacketView)
        m_redPacketView->dismissAllRedPacketViewWithAnimate(false);
    m_redPacketView = N_LQRedPacketView::showRedPacketViewFromRect(
        convertRectTo(bounds(), host.get()), m_model, host.get());
    const qint64 exptime = activityInteger(m_model->exptime);
    // An exptime of 120 gives 120000 ms; a value below 1 falls back to 300 s, which is 300000 ms.
    m_timerMs = (exptime >= 1 ? exptime : kDefaultBagSec) * 1000;
    m_timer = platform::RunLoop::main().after(m_timerMs, [this] { atRedPacketTimeOut(); });
}

void N_LQLiveProgressActivityView::atRedPacketTimeOut()
{
    // Cancelled before the handler runs: the handler may lead to a new bag with a new timer, which
    // a later cancel would stop.
    m_timer.cancel();
    if (redPacketTimeOutHander)
        redPacketTimeOutHander();
}

void N_LQLiveProgressActivityView::cleanProgressActivity()
{
    setupTipsContent({});
    redPacketImageView().setHidden(true);
    setProgress(0);
    roundImageView().setImage({});
    m_model.reset();
    setHidden(true);
}

void N_LQLiveProgressActivityView::cleanRedPacketView()
{
    if (m_redPacketView)
        m_redPacketView->dismissAllRedPacketViewWithAnimate(false);
}

void N_LQLiveProgressActivityView::onTapProgressActivityView()
{
    if (clickHandler)
        clickHandler();
}
