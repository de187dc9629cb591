/*
 * Fills the profile form from the platform's record, then registers the account with what the user
 * made of it. The record stays unchanged, so submit() can send the platform's own nickname and
 * picture address beside the edited values. A success goes on to the login pipeline, a refusal to
 * the statistics and back to the form.
 */
#include "LQThirdUserInfoViewController.h"

#include "LQDataStatisticsManager.h"
#include "LQLoginHttpRequest.h"
#include "NavigationBar.h"
#include "NavigationController.h"

LQThirdUserInfoViewController::LQThirdUserInfoViewController(
    QVariantMap thirdInfoDict, quint64 signType)
    : m_thirdInfoDict(std::move(thirdInfoDict))
    , m_signType(signType)
{
}

void LQThirdUserInfoViewController::viewDidLoad()
{
    LQProfileFormViewController::viewDidLoad();
    const QVariant sex = m_thirdInfoDict.value("sex");
    // A missing "sex" has to become -1 explicitly: toInt() on an invalid QVariant gives 0, which
    // means female.
    setSelSex(sex.isValid() ? sex.toInt() : -1);
    setHeadAddress(m_thirdInfoDict.value("facepath").toString());
    setNickname(m_thirdInfoDict.value("nickname").toString());
}

void LQThirdUserInfoViewController::viewWillAppear(bool animated)
{
    LQProfileFormViewController::viewWillAppear(animated);
    // The bar belongs to the navigation controller and is shared by its pages, so its look is set
    // again on each appearance.
    if (auto *navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, animated);
        navigation->navigationBar().setTranslucent(true);
    }
}

void LQThirdUserInfoViewController::submit(const QString &nickname, int sex, const QByteArray &face)
{
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Copied out so that the callbacks can use it without the screen: a refusal is counted even
    // after the screen has closed.
    const quint64 signType = m_signType;
    // The sex is the one chosen in the form, not the record's. Both nicknames go along, the
    // platform's first and the user's second.
    LQLoginHttpRequest::doThirdRegistWithOpenid(
        m_thirdInfoDict.value("openid").toString(), m_thirdInfoDict.value("opentype").toInt(),
        m_thirdInfoDict.value("facepath").toString(), sex,
        m_thirdInfoDict.value("nickname").toString(), nickname, face,
        [weak, signType](const QVariantMap &, int) {
            if (auto self = std::static_pointer_cast<LQThirdUserInfoViewController>(weak.lock()))
                self->startLoginPipeline(signType);
        },
        [weak, signType](const QString &msg, int code) {
            LQDataStatisticsManager::registSetUserInfoWithServerCode(
                QString::number(code), signType);
            if (auto self = std::static_pointer_cast<LQThirdUserInfoViewController>(weak.lock()))
                self->finished(msg);
        });
}
