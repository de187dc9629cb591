/*
 * Fills the room's corner with a static part and a progress part, each made when first needed. One
 * request feeds both: loadActivityData empties them and asks, a timeout of the static part asks
 * again without the tip, and a tap on the progress part asks with it. Success and failure both end
 * in applyProgressReply. A model given to updateProgressViewWithModel skips the request and
 * touches only the progress part.
 */
#include "N_LQLiveActivityView.h"

#include "LQLiveActivityServices.h"
#include "LQWebViewController.h"
#include "N_LQLiveProgressActivityView.h"
#include "N_LQLiveStaticActivityModel.h"
#include "N_LQLiveStaticActivityView.h"
#include "NavigationController.h"

#include <QUrl>

namespace
{

bool isPageAddress(const QString &url)
{
    // Text without a scheme can still be valid as a relative address, so scheme and host are
    // checked as well as isValid().
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !address.host().isEmpty();
}

} // namespace

N_LQLiveActivityView::N_LQLiveActivityView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::transparent);
    // Still between replies and pushes: drawn from a cached picture.
    setShouldRasterize(true);
}

N_LQLiveActivityView::~N_LQLiveActivityView() = default;

void N_LQLiveActivityView::loadActivityData()
{
    // Emptied before the request, so old content does not stay up while the answer is out.
    if (m_staticActivityView)
        m_staticActivityView->cleanActivityView();
    if (m_progressActivityView)
        m_progressActivityView->cleanProgressActivity();
    reloadActivityDataShouldShowTip(false);
}

void N_LQLiveActivityView::reloadActivityDataShouldShowTip(bool shouldShowTip)
{
    // The callbacks use a bare this, and the weak owner is what stops them once the view is gone.
    // A view not yet held by a shared_ptr gives an empty owner and would get no answer, so this
    // must not be called from the constructor.
    LQLiveActivityServices::shared().requestRoomActivity(
        weak_from_this(),
        [this, shouldShowTip](const QVariantMap &reply) {
            setupStaticActivityView();
            m_staticActivityView->setupWithModel(
                LQBaseModel::initWithJsonDict<N_LQLiveStaticActivityModel>(reply));
            applyProgressReply(reply, shouldShowTip);
        },
        [this, shouldShowTip](const QVariantMap &reply, int) {
            // An existing static part is emptied, but none is made just to be empty. The failure's
            // reply is still read for the progress part.
            if (m_staticActivityView)
                m_staticActivityView->setupWithModel(nullptr);
            applyProgressReply(reply, shouldShowTip);
        });
}

void N_LQLiveActivityView::applyProgressReply(const QVariantMap &reply, bool shouldShowTip)
{
    // processcode 0 clears the ring on every path, so a reload after the
    // activity ended leaves no stale ring.
    if (activityInteger(reply.value("processcode").toString()) == 0) {
        // A missing or non-numeric processcode also counts as 0 and comes here; no part is made
        // just to be cleared.
        if (m_progressActivityView)
            m_progressActivityView->setupProgressActivityWithModel(nullptr, false);
        return;
    }
    auto model = LQBaseModel::initWithJsonDict<N_LQLiveProgressActivityModel>(reply);
    // The values under "act" are added to those read from the reply's outer level, before the view
    // sees the model.
    model->setValueWithDict(reply.value("act"));
    setupProgressActivityView();
    m_progressActivityView->setupProgressActivityWithModel(model, shouldShowTip);
}

void N_LQLiveActivityView::updateProgressViewWithModel(
    const std::shared_ptr<N_LQLiveProgressActivityModel> &model)
{
    // A null model counts as code 0, so it clears an existing ring and creates nothing.
    const qint64 code = model ? activityInteger(model->processcode) : 0;
    if (code == 1 || code == -1) {
        setupProgressActivityView();
        m_progressActivityView->updateWithModel(model);
    } else if (m_progressActivityView) {
        m_progressActivityView->cleanProgressActivity();
    }
}

void N_LQLiveActivityView::cleanActivity()
{
    if (m_staticActivityView)
        m_staticActivityView->cleanActivityView();
    if (m_progressActivityView) {
        m_progressActivityView->cleanProgressActivity();
        // The bag needs this call of its own; loadActivityData does not make it.
        m_progressActivityView->cleanRedPacketView();
    }
}

bool N_LQLiveActivityView::hadStaticActivity() const
{
    return !(m_staticActivityView && m_staticActivityView->isHidden());
}

bool N_LQLiveActivityView::hadProgressActivity() const
{
    return !(m_progressActivityView && m_progressActivityView->isHidden());
}

void N_LQLiveActivityView::setupStaticActivityView()
{
    if (m_staticActivityView)
        return;
    m_staticActivityView
        = std::make_shared<N_LQLiveStaticActivityView>(QRectF(0, 0, width(), kStaticHeight));
    addSubview(m_staticActivityView);
    m_staticActivityView->cleanActivityView();
    // This view owns the part and the part keeps the handlers, so a shared pointer in them would
    // form a cycle and neither would be freed.
    const std::weak_ptr<ui::View> weak = weak_from_this();
    m_staticActivityView->timeOutHandler = [weak] {
        if (const auto self = std::static_pointer_cast<N_LQLiveActivityView>(weak.lock()))
            self->reloadActivityDataShouldShowTip(false);
    };
    m_staticActivityView->clickHandler = [weak](const QString &url) {
        if (const auto self = std::static_pointer_cast<N_LQLiveActivityView>(weak.lock()))
            self->openActivityPage(url);
    };
}

void N_LQLiveActivityView::setupProgressActivityView()
{
    if (m_progressActivityView)
        return;
    m_progressActivityView = std::make_shared<N_LQLiveProgressActivityView>(
        QRectF(0, kProgressTop, width(), kProgressHeight));
    addSubview(m_progressActivityView);
    m_progressActivityView->setHidden(true);
    // Called by hand because the corner is usually attached before this part exists; without it
    // the part would have no view for its bags until the next move.
    didMoveToSuperview();
    const std::weak_ptr<ui::View> weak = weak_from_this();
    m_progressActivityView->clickHandler = [weak] {
        if (const auto self = std::static_pointer_cast<N_LQLiveActivityView>(weak.lock()))
            self->reloadActivityDataShouldShowTip(true);
    };
    // The bag's expiry only ends the timer; the service answers a late tap.
    m_progressActivityView->redPacketTimeOutHander = [] {};
}

// Without a superview the part gets an empty pointer. The reference is weak because the superview
// already holds this view.
void N_LQLiveActivityView::didMoveToSuperview()
{
    // Bags are laid over the view that holds the corner (the room overlay).
    if (m_progressActivityView)
        m_progressActivityView->setRedPacketBGView(
            superview() ? superview()->weak_from_this() : std::weak_ptr<ui::View>());
}

void N_LQLiveActivityView::openActivityPage(const QString &url)
{
    if (!isPageAddress(url))
        return;
    // Pages are pushed by the controller that owns this view; without one, or without its
    // navigation controller, the tap does nothing.
    auto *owner = owningController<ui::ViewController>();
    ui::NavigationController *nav = owner ? owner->navigationController() : nullptr;
    if (!nav)
        return;
    auto web = std::make_shared<LQWebViewController>();
    // Trimmed again because isPageAddress tested a trimmed copy, and outer blanks would otherwise
    // reach the page.
    web->setWebUrlString(url.trimmed());
    web->setShouldShowShareBtn(true);
    nav->pushViewController(web, true);
}
