/*
 * Loads the room's activity and drives three things from the reply: this button's picture, a
 * progress button below it and a red bag. loadActivity and a tap on the progress button both go
 * through requestActivity, store the answer in m_model and redraw from it. A full ring leads to
 * showRedPacketWithRepeat, which lays the bag and starts m_expTimer; that timer, like the
 * countdown in m_timer, calls loadActivity again. This button must be in its superview before the
 * first load, because the progress button is added there only when it is made.
 */
#include "LQLiveActivityButton.h"

#include "ImageView.h"
#include "LQActivityRingView.h"
#include "LQButtonWebImage.h"
#include "LQDialogView.h"
#include "LQImageViewWebImage.h"
#include "LQLiveActivityProgressButton.h"
#include "LQLiveActivityRedPacketView.h"
#include "LQLiveActivityServices.h"
#include "Screen.h"

namespace
{
constexpr qreal kActivityButtonProgressX = 15;
constexpr qreal kActivityButtonProgressGap = 5;

std::shared_ptr<LQLiveActivityModel> activityButtonModel(const QVariantMap &reply)
{
    // With processcode 0 progressModel stays null, which showsRing reads as no ring.
    auto model = LQBaseModel::initWithJsonDict<LQLiveActivityModel>(reply);
    if (model && activityInteger(model->processcode) != 0)
        model->progressModel
            = LQBaseModel::initWithJsonDict<LQLiveActivityProgresModel>(reply.value("act").toMap());
    return model;
}
} // namespace

LQLiveActivityButton::LQLiveActivityButton()
{
    // The picture fits the button, whatever its own size.
    imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    setContentHorizontalAlignment(HorizontalAlignment::Fill);
    setContentVerticalAlignment(VerticalAlignment::Fill);
}

LQLiveActivityButton::~LQLiveActivityButton() = default;

LQLiveActivityProgressButton &LQLiveActivityButton::progressButton()
{
    if (!m_progressButton) {
        // The progress button lies one screen width further right than its inset: on a screen 375
        // wide, x is 390. showRedPacketWithRepeat takes that width off again.
        const qreal x = ui::Screen::main().bounds().width() + kActivityButtonProgressX;
        m_progressButton = std::make_shared<LQLiveActivityProgressButton>(
            QRectF(QPointF(x, frame().bottom() + kActivityButtonProgressGap), kProgressSize),
            kProgressLineWidth);
        if (ui::View *host = superview())
            host->addSubview(m_progressButton);
        // The frame is worked out once, from where this button stands at that moment; moving this
        // button later does not shift the progress button.
        m_progressButton->ring().setProgress(0);
    }
    return *m_progressButton;
}

void LQLiveActivityButton::requestActivity(Answer answer)
{
    LQLiveActivityServices::shared().requestRoomActivity(
        weak_from_this(),
        [answer](const QVariantMap &reply) { answer(activityButtonModel(reply)); },
        [answer](const QVariantMap &reply, int) {
            // A failure can still carry an activity, and then it is handled like a success.
            // Otherwise answer gets null, which makes both reload methods hide their button.
            answer(activityInteger(reply.value("processcode").toString()) != 0
                    ? activityButtonModel(reply)
                    : nullptr);
        });
}

void LQLiveActivityButton::loadActivity()
{
    setHidden(true);
    LQLiveActivityProgressButton &progress = progressButton();
    progress.setHidden(true);
    // loadActivity runs again from the timers. Without this, every load would add one more target
    // and a single tap would send several requests.
    progress.removeAllTargets();
    progress.addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickProgressBtn(); });
    requestActivity([this](std::shared_ptr<LQLiveActivityModel> model) {
        // Stored before the reloads, since both read m_model and not the argument.
        m_model = std::move(model);
        reloadActivityData();
        reloadProgressActivityData();
    });
}

void LQLiveActivityButton::reloadActivityData()
{
    if (!m_model) {
        setHidden(true);
        return;
    }
    // Codes other than -2 and 1 change nothing here, so after loadActivity the button is still
    // hidden.
    const qint64 code = activityInteger(m_model->code);
    if (code == -2) {
        setImage({});
        setHidden(true);
    } else if (code == 1) {
        setHidden(false);
        LQButtonWebImage::setWebImageWithSubURLString(*this, m_model->icon, ui::Image());
        const qint64 countDown = activityInteger(m_model->countDown);
        // -1 stops the running countdown; 1 or more is in seconds, so 90 becomes 90000 for the
        // timer. Other values leave m_timer as it is.
        if (countDown == -1) {
            m_timer.cancel();
        } else if (countDown >= 1) {
            m_timer = platform::RunLoop::main().after(countDown * 1000, [this] { loadActivity(); });
        }
    }
}

bool LQLiveActivityButton::showsRing() const
{
    // True also means that m_model and progressModel are set; the callers dereference both without
    // another test.
    return m_model && m_model->progressModel && activityShowsRing(m_model->processcode);
}

void LQLiveActivityButton::reloadProgressActivityData()
{
    LQLiveActivityProgressButton &progress = progressButton();
    if (!showsRing()) {
        progress.setHidden(true);
        return;
    }
    progress.setHidden(false);
    LQImageViewWebImage::setWebImageWithSubURLString(progress.ring().roundImageView(),
        m_model->progressModel->icon, ui::Image::named(kProgressPlaceholder));
    // Below 1 there is no bag yet, so the bag timer stops and the ring shows what is missing.
    if (activityInteger(m_model->progressModel->complete) < 1) {
        m_expTimer.cancel();
        showMissingPoints();
    } else {
        // No repeat on a reload: the bag already held is not laid again for the same id.
        showFullRing(false);
    }
}

void LQLiveActivityButton::showMissingPoints()
{
    const LQLiveActivityProgresModel &progressModel = *m_model->progressModel;
    LQActivityRingView &ring = progressButton().ring();
    // With num 30 and total 120 the ring is filled to 0.25 and the count handed over is 90.
    ring.setProgressOf(activityNumber(progressModel.num), activityNumber(progressModel.total));
    ring.setupRemainCount(
        QString::number(activityInteger(progressModel.total) - activityInteger(progressModel.num)));
}

void LQLiveActivityButton::showFullRing(bool repeat)
{
    LQActivityRingView &ring = progressButton().ring();
    ring.setProgress(1);
    ring.setRedpacketImageHidden(false);
    showRedPacketWithRepeat(repeat);
}

void LQLiveActivityButton::onClickProgressBtn()
{
    LQLiveActivityProgressButton &progress = progressButton();
    // Blocks further taps while the request runs; the answer enables the button again before any
    // return.
    progress.setEnabled(false);
    requestActivity([this](std::shared_ptr<LQLiveActivityModel> model) {
        m_model = std::move(model);
        LQLiveActivityProgressButton &answered = progressButton();
        answered.setEnabled(true);
        if (!showsRing()) {
            answered.setHidden(true);
            return;
        }
        answered.setHidden(false);
        const LQLiveActivityProgresModel &progressModel = *m_model->progressModel;
        if (activityInteger(progressModel.complete) < 1) {
            showMissingPoints();
            // Only a tap explains the missing points in a dialog; a reload by timer just redraws
            // the ring.
            LQDialogView::showDialog(LQActivityRingView::kTipFormat.arg(
                activityInteger(progressModel.total) - activityInteger(progressModel.num)));
        } else {
            showFullRing(true);
        }
    });
}

void LQLiveActivityButton::showRedPacketWithRepeat(bool repeat)
{
    // No bag without a model and its id.
    if (!m_model || !m_model->progressModel || m_model->progressModel->complete.isEmpty())
        return;
    const LQLiveActivityProgresModel &progressModel = *m_model->progressModel;
    // Leaving here also keeps the running m_expTimer, so reloading the same bag does not put off
    // its end. A tap passes repeat and goes on.
    if (!repeat && m_redPacketView && m_redPacketView->bid() == progressModel.complete)
        return;
    if (!LQLiveActivityServices::shared().living())
        return;
    // A bag that is on show stays, even for a tap.
    if (m_redPacketView && m_redPacketView->isOnShow())
        return;
    ui::View *parent = superview();
    // The bag goes into the superview's superview, so both levels must exist.
    ui::View *host = parent ? parent->superview() : nullptr;
    if (!host)
        return;
    if (m_redPacketView)
        m_redPacketView->dismissAllRedPacketViewWithAnimate(false);
    // Brings the ring's place back by one screen width for the host: x 390 becomes 15 on a screen
    // 375 wide.
    const QRectF ring = progressButton().frame();
    m_redPacketView = LQLiveActivityRedPacketView::showRedPacketViewFromRect(
        QRectF(
            ring.x() - ui::Screen::main().bounds().width(), ring.y(), ring.width(), ring.height()),
        progressModel.complete, progressModel.title, host);
    if (m_redPacketView) {
        // This button owns the bag and the bag owns the handler; a strong pointer here would close
        // a cycle and keep both alive.
        const std::weak_ptr<ui::View> weak = weak_from_this();
        m_redPacketView->redPacketClickHandler = [weak](int type) {
            if (auto self = std::static_pointer_cast<LQLiveActivityButton>(weak.lock()))
                self->redPacketClick(type);
        };
    }
    const qint64 exptime = activityInteger(progressModel.exptime);
    // Without a positive exptime the default of 300 seconds applies, giving 300000.
    m_expTimerMs = (exptime >= 1 ? exptime : kDefaultBagSec) * 1000;
    m_expTimer = platform::RunLoop::main().after(m_expTimerMs, [this] { loadActivity(); });
}

void LQLiveActivityButton::redPacketClick(int type)
{
    if (!m_redPacketView || !m_model || !m_model->progressModel)
        return;
    const QString bid = m_model->progressModel->complete;
    const QString roomId = LQLiveActivityServices::shared().roomId();
    // The range test relies on the order of the enum's values: the states between these two must
    // all be ones that open the detail list.
    if (type >= LQActivityBagView::Unavailable && type <= LQActivityBagView::OpenedByMyself) {
        m_redPacketView->showRedPacketDetailViewWithBid(bid, roomId);
        return;
    }
    if (type != LQActivityBagView::Unopened)
        return;
    const auto &services = LQLiveActivityServices::shared();
    if (!services.openRedPacket)
        return;
    // Comes before the request, so that grabbed or grabRefused follows it even if the answer
    // arrives at once.
    m_redPacketView->startGrab();
    // The bag may be dismissed, or this button gone, before the answer comes; weak pointers let
    // the callbacks skip whatever no longer exists.
    const std::weak_ptr<ui::View> weakBag = m_redPacketView;
    const std::weak_ptr<ui::View> weakSelf = weak_from_this();
    services.openRedPacket(
        bid, roomId,
        [weakBag, weakSelf, bid](const QVariantMap &reply) {
            // bid was copied at the tap, so the id kept is the one asked for, even if m_model has
            // changed since.
            if (auto self = std::static_pointer_cast<LQLiveActivityButton>(weakSelf.lock()))
                self->m_successBid = bid;
            if (auto shown = std::static_pointer_cast<LQLiveActivityRedPacketView>(weakBag.lock()))
                shown->grabbed(reply);
        },
        [weakBag](const QString &msg, int code) {
            if (auto shown = std::static_pointer_cast<LQLiveActivityRedPacketView>(weakBag.lock()))
                shown->grabRefused(code, msg);
        });
}

void LQLiveActivityButton::cleanActivity()
{
    m_successBid.clear();
    if (m_redPacketView)
        m_redPacketView->dismissAllRedPacketViewWithAnimate(false);
    m_redPacketView.reset();
    m_model.reset();
    setHidden(true);
    // Tests the member instead of calling progressButton(), which would make one just to hide it.
    if (m_progressButton)
        m_progressButton->setHidden(true);
}
