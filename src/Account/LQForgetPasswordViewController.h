#pragma once

#include "LQBaseViewController.h"
#include "LQTimeHelper.h"
#include "TextFieldDelegate.h"

#include <QString>

#include <memory>

class LQButton;
class LQTextField;

// "忘记密码": a code texted to the number, then the new password twice. The
// reset is bound to the account that received the code (its uuid and ssid,
// never the number in the field): the accounts server checks the code first
// and sets the password only after the check passed. The resend countdown
// is this screen's own.
class LQForgetPasswordViewController : public LQBaseViewController, public ui::TextFieldDelegate
{
public:
    static constexpr int kPhoneMaxLength = 11;
    static constexpr int kPasswordMaxLength = 12;
    static constexpr int kPasswordMinLength = 6;
    static constexpr int kResendSeconds = 30;

    // phone: shown when it is a mobile number.
    explicit LQForgetPasswordViewController(const QString &phone = {});
    ~LQForgetPasswordViewController() override;

    LQTextField *phoneTextField() const { return m_phoneTextField.get(); }
    LQTextField *verifyTextField() const { return m_verifyTextField.get(); }
    LQButton *verifyCodeButton() const { return m_verifyCodeButton.get(); }
    LQTextField *passwordTextFieldOne() const { return m_passwordTextFieldOne.get(); }
    LQTextField *passwordTextFieldTwo() const { return m_passwordTextFieldTwo.get(); }
    LQButton *enterButton() const { return m_enterButton.get(); }
    // The eye buttons: tag 1 the first password, 2 the second.
    LQButton *visibleButton(int tag) const { return tag == 1 ? m_eyeOne.get() : m_eyeTwo.get(); }

    void onVerifyCodeButtonAction();
    void onEnterButtonAction();
    void onVisibleButtonAction(LQButton &button);
    bool textFieldShouldReturn(ui::TextField &field) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void initView();
    void resignFields();

    QString m_phone;
    QString m_uuid;
    QString m_ssid;
    std::shared_ptr<LQTextField> m_phoneTextField;
    std::shared_ptr<LQTextField> m_verifyTextField;
    std::shared_ptr<LQButton> m_verifyCodeButton;
    std::shared_ptr<LQTextField> m_passwordTextFieldOne;
    std::shared_ptr<LQTextField> m_passwordTextFieldTwo;
    std::shared_ptr<LQButton> m_eyeOne;
    std::shared_ptr<LQButton> m_eyeTwo;
    std::shared_ptr<LQButton> m_enterButton;
    LQTimeHelper::Countdown m_countdown;
};
