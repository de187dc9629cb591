/*
 * Chains the platform login, the service's social login by openid and the login pipeline, each
 * started from the callback of the one before. The screen is passed along as a weak pointer, so
 * closing it doesn't stop the sign-in. Each ending passes through done(), which takes the overlay
 * away if the screen still exists.
 */
#include "LQThirdPartySignIn.h"

#include "LQDialogView.h"
#include "LQLoadingView.h"
#include "LQLoginHelper.h"
#include "LQLoginHttpRequest.h"
#include "LQThirdPartyLoginHelper.h"
#include "LQThirdUserInfoViewController.h"
#include "NavigationController.h"

namespace
{

constexpr int kNotBound = -26;
constexpr int kNoPhone = -27;

using Weak = std::weak_ptr<ui::ViewController>;

// An empty toast ends the sign-in silently. A message is shown even when the screen has gone,
// since the dialog doesn't need it.
void done(const Weak &weak, const QString &toast)
{
    if (auto screen = weak.lock())
        LQLoadingView::dismissProgressViewWithView(screen->view().get());
    if (!toast.isEmpty())
        LQDialogView::showDialog(toast);
}

void signInWithRecord(const Weak &weak, const QVariantMap &record, quint64 signType)
{
    LQLoginHttpRequest::doThirdLoginWithOpenid(
        record.value("openid").toString(), record.value("opentype").toInt(),
        [weak](const QVariantMap &, int) {
            // The pipeline reports success as code 1, which needs no toast; with another code its
            // message is shown.
            LQLoginHelper::shareStore().loginReadyWithBolok(
                [weak](int code, const QString &msg) { done(weak, code == 1 ? QString() : msg); });
        },
        [weak, record, signType](const QString &msg, int code) {
            if (code != kNotBound && code != kNoPhone)
                return done(weak, msg);
            // The overlay goes before the push, or it would still cover this screen when the user
            // comes back from the profile page.
            done(weak, {});
            auto screen = weak.lock();
            if (auto *navigation = screen ? screen->navigationController() : nullptr)
                navigation->pushViewController(
                    std::make_shared<LQThirdUserInfoViewController>(record, signType), true);
        });
}

} // namespace

void LQThirdPartySignIn::start(ui::ViewController &screen, int platform, quint64 signType)
{
    LQLoginHelper::installSessionServices();
    LQLoadingView::showProgressViewWithContentMessage({}, screen.view().get());
    // The screen must already be owned by a shared_ptr; otherwise this pointer is empty and the
    // overlay would stay up.
    const Weak weak = screen.weak_from_this();
    LQThirdPartyLoginHelper::loginWithThirdPartyPlatform(
        platform,
        [weak, signType](const QVariantMap &record) { signInWithRecord(weak, record, signType); },
        [weak] { done(weak, {}); });
}
