#pragma once

#include "LQProfileFormViewController.h"

#include <QVariantMap>

// The profile of a social-platform account the service does not know yet
// (its login answered -26 or -27): starts from the platform's nickname (cut
// to fit), picture and sex; "完成" registers the account with the sex chosen
// here and signs in through the login pipeline.
class LQThirdUserInfoViewController : public LQProfileFormViewController
{
public:
    // The platform record of LQThirdPartyLoginHelper: openid, nickname,
    // facepath, sex, opentype.
    explicit LQThirdUserInfoViewController(QVariantMap thirdInfoDict, quint64 signType = 0);

    const QVariantMap &thirdInfoDict() const { return m_thirdInfoDict; }
    quint64 signType() const { return m_signType; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void submit(const QString &nickname, int sex, const QByteArray &face) override;

private:
    QVariantMap m_thirdInfoDict;
    quint64 m_signType = 0;
};
