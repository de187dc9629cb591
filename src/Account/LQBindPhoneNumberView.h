#pragma once

#include "View.h"

#include <memory>

class LQButton;
class LQTextField;

namespace ui
{
class Label;
}

// The layout of a phone-binding form: number, code with its button, a
// confirm button, a warning line and the view shown after a binding. It has
// no behaviour of its own; binding is done on the service's web page.
class LQBindPhoneNumberView : public ui::View
{
public:
    explicit LQBindPhoneNumberView(const QRectF &frame);
    ~LQBindPhoneNumberView() override;

    LQTextField *numberTextField() const { return m_numberTextField.get(); }
    LQTextField *verificationTextField() const { return m_verificationTextField.get(); }
    LQButton *getVerificationCodeBtn() const { return m_getVerificationCodeBtn.get(); }
    LQButton *confirmBtn() const { return m_confirmBtn.get(); }
    ui::View *warningView() const { return m_warningView.get(); }
    ui::View *successfulView() const { return m_successfulView.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQTextField> m_numberTextField;
    std::shared_ptr<LQTextField> m_verificationTextField;
    std::shared_ptr<LQButton> m_getVerificationCodeBtn;
    std::shared_ptr<LQButton> m_confirmBtn;
    std::shared_ptr<ui::View> m_warningView;
    std::shared_ptr<ui::View> m_successfulView;
};
