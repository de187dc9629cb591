#pragma once

#include "LQBaseViewController.h"
#include "TextFieldDelegate.h"

#include <QString>

#include <memory>

class LQButton;
class LQTextField;

// Registration, step 1: the phone number and the agreement box; "下一步"
// asks the accounts server to text a password to the number and opens
// step 2. A registered number is offered the login instead.
class LQMessageRegisterViewController : public LQBaseViewController, public ui::TextFieldDelegate
{
public:
    static constexpr int kPhoneMaxLength = 11;

    LQMessageRegisterViewController() = default;
    ~LQMessageRegisterViewController() override;

    // A number the opener knows (a login answered -17); kept, not shown.
    QString phone() const { return m_phone; }
    void setPhone(const QString &phone) { m_phone = phone; }

    LQTextField *phoneTextField() const { return m_phoneTextField.get(); }
    LQButton *agreeBtn() const { return m_agreeBtn.get(); }
    LQButton *protocolButton() const { return m_protocolButton.get(); }
    LQButton *nextButton() const { return m_nextButton.get(); }

    void onNavigationButtonBarAction();
    void onSelected();
    void onProtocolButtonAction();
    bool textFieldShouldReturn(ui::TextField &field) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initView();
    void updateNextButton();
    void passwordSent(const QString &phone);
    void passwordRefused(const QString &phone, const QString &msg, int code);

    QString m_phone;
    std::shared_ptr<LQTextField> m_phoneTextField;
    std::shared_ptr<LQButton> m_agreeBtn;
    std::shared_ptr<LQButton> m_protocolButton;
    std::shared_ptr<LQButton> m_nextButton;
};
