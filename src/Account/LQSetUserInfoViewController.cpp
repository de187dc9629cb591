/*
 * Shows the profile form under an opaque dark navigation bar and registers the user with what was
 * entered. Success goes on to the login pipeline, failure to finished with the server's message.
 */
#include "LQSetUserInfoViewController.h"

#include "LQDataStatisticsManager.h"
#include "LQLoginHttpRequest.h"
#include "NavigationBar.h"
#include "NavigationController.h"

namespace
{

const QColor kBarColor(0x21, 0x22, 0x23);

} // namespace

void LQSetUserInfoViewController::viewDidLoad()
{
    LQProfileFormViewController::viewDidLoad();
    if (auto *navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->navigationBar().setTranslucent(false);
        navigation->navigationBar().setBarTintColor(kBarColor);
    }
}

void LQSetUserInfoViewController::submit(const QString &nickname, int sex, const QByteArray &face)
{
    // The request may outlast the screen, so both answers hold it weakly.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQLoginHttpRequest::registCommunityWithNickname(
        nickname, sex, face,
        [weak] {
            if (auto self = std::static_pointer_cast<LQSetUserInfoViewController>(weak.lock()))
                self->startLoginPipeline(0);
        },
        [weak](const QString &msg, int code) {
            // Recorded before the screen is looked up, so the failure code is counted even when
            // the screen has gone.
            LQDataStatisticsManager::registSetUserInfoWithServerCode(QString::number(code), 0);
            if (auto self = std::static_pointer_cast<LQSetUserInfoViewController>(weak.lock()))
                self->finished(msg);
        });
}
