#pragma once

#include "LQBaseViewController.h"
#include "LQTimeHelper.h"
#include "TextFieldDelegate.h"

#include <QString>

#include <memory>

class LQButton;
class LQTextField;

namespace ui
{
class Label;
}

// Registration, step 2: the six-digit password texted to the number serves
// as the code and as the first password; a created account leads to the
// profile set-up. "获取密码" texts it again after a 30 s countdown that this
// screen owns.
class LQMessageVerifyViewController : public LQBaseViewController, public ui::TextFieldDelegate
{
public:
    static constexpr int kPasswordLength = 6;
    static constexpr int kResendSeconds = 30;

    explicit LQMessageVerifyViewController(const QString &phone);
    ~LQMessageVerifyViewController() override;

    QString phone() const { return m_phone; }
    ui::Label *phoneLabel() const { return m_phoneLabel.get(); }
    LQTextField *passwordTextField() const { return m_passwordTextField.get(); }
    LQButton *getPasswordButton() const { return m_getPasswordButton.get(); }
    LQButton *nextButton() const { return m_nextButton.get(); }

    void onNextButtonClickAction();
    void onGetPasswordButtonAction();
    void setClickedPasswordButton();
    bool textFieldShouldReturn(ui::TextField &field) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initView();
    void registered();
    void refused(const QString &msg, int code);

    QString m_phone;
    std::shared_ptr<ui::Label> m_phoneLabel;
    std::shared_ptr<LQTextField> m_passwordTextField;
    std::shared_ptr<LQButton> m_getPasswordButton;
    std::shared_ptr<LQButton> m_nextButton;
    LQTimeHelper::Countdown m_countdown;
};
