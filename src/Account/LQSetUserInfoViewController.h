#pragma once

#include "LQProfileFormViewController.h"

// The profile of an account that the accounts server knows and the service
// does not yet (after a phone registration, or a phone login refused with
// -1005, -11 or -10): the shared verify information holds the phone and the
// uuid; "完成" creates the user and signs in through the login pipeline.
class LQSetUserInfoViewController : public LQProfileFormViewController
{
public:
    LQSetUserInfoViewController() = default;

protected:
    void viewDidLoad() override;
    void submit(const QString &nickname, int sex, const QByteArray &face) override;
};
