/*
 * Shows or clears the activity picture by the code of a reply, and runs the count-down after which
 * the activity is asked for again. Taps and the end of the count-down leave through handlers, so
 * this view neither opens pages nor sends the request itself.
 */
#include "N_LQLiveStaticActivityView.h"

#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQLiveActivityServices.h"
#include "Log.h"
#include "TapGestureRecognizer.h"

namespace
{

constexpr int kStaticShowCode = 1;
constexpr int kStaticClearCode = -2;
constexpr qint64 kStaticStopCountDown = -1;

} // namespace

N_LQLiveStaticActivityView::N_LQLiveStaticActivityView(const QRectF &frame)
    : ui::View(frame)
    , m_activityImageView(std::make_shared<ui::ImageView>(bounds()))
{
    m_activityImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_activityImageView->setUserInteractionEnabled(true);
    addSubview(m_activityImageView);
    // The recogniser belongs to this view, so it never outlives it.
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { onClickStaticActivity(); }));
}

void N_LQLiveStaticActivityView::setupWithModel(std::shared_ptr<N_LQLiveStaticActivityModel> model)
{
    if (LQBaseModel::isNullWithModel(model)) {
        LQLog(QStringLiteral("活动 Model 为空"));
        cleanActivityView();
        return;
    }
    m_model = std::move(model);
    const qint64 code = activityInteger(m_model->code);
    if (code == kStaticClearCode) {
        cleanActivityView();
        return;
    }
    // Other codes leave the picture and the count-down as they were, although the new model is
    // already held.
    if (code != kStaticShowCode)
        return;
    setHidden(false);
    if (m_model->icon.isEmpty())
        m_activityImageView->setImage(ui::Image::named(kDefaultImage));
    else
        LQImageViewWebImage::setWebImageWithSubURLString(*m_activityImageView, m_model->icon, {});
    // A countDown of 30 starts a timer of 30000 ms; 0 or a value below -1 leaves a running timer
    // alone.
    const qint64 countDown = activityInteger(m_model->countDown);
    if (countDown == kStaticStopCountDown) {
        m_timer.cancel();
    } else if (countDown >= 1) {
        m_timer = platform::RunLoop::main().after(countDown * 1000, [this] { actionTimeOut(); });
    }
}

void N_LQLiveStaticActivityView::cleanActivityView()
{
    m_activityImageView->setImage({});
    m_model.reset();
    setHidden(true);
}

void N_LQLiveStaticActivityView::actionTimeOut()
{
    // Cancelled first: the handler asks for the activity again, and the reply may start the next
    // count-down.
    m_timer.cancel();
    if (timeOutHandler)
        timeOutHandler();
}

void N_LQLiveStaticActivityView::onClickStaticActivity()
{
    LQLog(QStringLiteral("点击静态活动"));
    // After a clean no model is held, so the handler gets an empty address.
    if (clickHandler)
        clickHandler(m_model ? m_model->url : QString());
}
