#pragma once

#include "LQBaseViewController.h"
#include "TextFieldDelegate.h"

#include <memory>

class LQButton;
class LQTextField;

// "修改密码" of the signed-in user: the old password and the new one twice;
// "保存" sends the change and takes no touches until the answer, so a second
// tap sends no second change.
class LQChangePasswordViewController : public LQBaseViewController, public ui::TextFieldDelegate
{
public:
    static constexpr int kPasswordMaxLength = 12;
    static constexpr int kPasswordMinLength = 6;

    LQChangePasswordViewController() = default;
    ~LQChangePasswordViewController() override;

    LQTextField *pwdOldTextField() const { return m_pwdOldTextField.get(); }
    LQTextField *pwdOneTextField() const { return m_pwdOneTextField.get(); }
    LQTextField *pwdTwoTextField() const { return m_pwdTwoTextField.get(); }
    LQButton *doneButton() const { return m_doneButton.get(); }
    // The eye buttons: tag 1 the old password, 2 the new one.
    LQButton *visibleButton(int tag) const { return tag == 1 ? m_eyeOld.get() : m_eyeOne.get(); }

    void onNavigationButtonBarAction();
    void onVisibleButtonAction(LQButton &button);
    bool textFieldShouldReturn(ui::TextField &field) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void configTextField();
    void answered(const QString &failure);

    std::shared_ptr<LQTextField> m_pwdOldTextField;
    std::shared_ptr<LQTextField> m_pwdOneTextField;
    std::shared_ptr<LQTextField> m_pwdTwoTextField;
    std::shared_ptr<LQButton> m_eyeOld;
    std::shared_ptr<LQButton> m_eyeOne;
    std::shared_ptr<LQButton> m_doneButton;
};
