#pragma once

#include "LQBaseViewController.h"
#include "ObserverList.h"
#include "RunLoop.h"
#include "TextFieldDelegate.h"

#include <QString>

#include <memory>

class LQTextField;
class LQButton;
class LQHttpRequest;

// Sign-in with a phone number and a password. A granted request hands over
// to the login pipeline, whose main interface replaces this screen; a refused
// one shows the server's message, or opens the registration (-17) or the
// profile set-up (-1005, -11, -10); one unanswered after the pipeline's time-out
// ends as the pipeline's would. It also leads to the password recovery and the
// social platforms' sign-in.
class LQLoginViewController : public LQBaseViewController, public ui::TextFieldDelegate
{
public:
    static constexpr int kPhoneMaxLength = 11;
    static constexpr int kPasswordMaxLength = 12;
    static constexpr int kPasswordMinLength = 6;
    enum ThirdPlatform { ThirdQQ = 1, ThirdWechat = 2, ThirdWeibo = 3 };

    // phone: shown in the phone field when it is a mobile number.
    explicit LQLoginViewController(const QString &phone = {});
    ~LQLoginViewController() override;

    LQTextField *phoneTextField() const { return m_phoneTextField.get(); }
    LQTextField *passwordTextField() const { return m_passwordTextField.get(); }
    LQButton *loginButton() const { return m_loginButton.get(); }
    LQButton *visibleButton() const { return m_visibleButton.get(); }
    LQButton *forgetButton() const { return m_forgetButton.get(); }
    LQButton *thirdLoginButton(int tag) const;

    void onLoginButtonAction();
    void onForgetButtonAction();
    void onVisibleButtonAction();
    void onThirdLoginButtonAction(int tag);
    void textFiledEditChanged();

    bool textFieldShouldReturn(ui::TextField &field) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initView();
    void setupFields();
    void setupButtons();
    void setupThirdLogin();
    void layoutControls();
    void fillPhone();
    void startLoginPipeline();
    void loginFinished(int code, const QString &msg);
    void loginRefused(const QString &msg, int code);
    void loginRequestTimedOut();
    void setBusy(bool busy);

    QString m_phone;
    std::shared_ptr<LQTextField> m_phoneTextField;
    std::shared_ptr<LQTextField> m_passwordTextField;
    std::shared_ptr<LQButton> m_loginButton;
    std::shared_ptr<LQButton> m_visibleButton;
    std::shared_ptr<LQButton> m_forgetButton;
    std::vector<std::shared_ptr<LQButton>> m_thirdButtons;
    // The card behind both fields, the line between them, the social title.
    ui::View::Ptr m_fieldCard;
    ui::View::Ptr m_fieldSeparator;
    ui::View::Ptr m_thirdTitle;
    std::vector<ui::Subscription> m_editSubscriptions;
    std::shared_ptr<LQHttpRequest> m_loginRequest;
    platform::TimerHandle m_loginDeadline;
};
