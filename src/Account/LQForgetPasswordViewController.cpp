/*
 * Runs a four-field password reset form in two requests. The first sends the phone number and
 * stores the returned m_uuid and m_ssid; the second submits that pair with the code and the new
 * password, so the enter action refuses to go on until the first has succeeded. initView builds
 * the controls that layout and the button actions rely on. Request callbacks hold the screen
 * weakly, so an answer that arrives after it has closed has no effect.
 */
#include "LQForgetPasswordViewController.h"

#include "Check.h"
#include "Font.h"
#include "LQAccountForm.h"
#include "LQButton.h"
#include "LQDialogView.h"
#include "LQLoginHttpRequest.h"
#include "LQTextField.h"
#include "Label.h"
#include "NavigationController.h"

namespace
{

using namespace LQAccountForm;

constexpr qreal kFormTop = 24;
constexpr qreal kCodeButtonWidth = 110;
constexpr qreal kEnterTop = 30;
constexpr qreal kEnterHeight = 44;
const QColor kCodeColor(0xF9, 0xC2, 0x0A);
const QColor kCodeDoneColor(0x21, 0x22, 0x23);

} // namespace

LQForgetPasswordViewController::LQForgetPasswordViewController(const QString &phone)
    : m_phone(phone)
{
}

LQForgetPasswordViewController::~LQForgetPasswordViewController() = default;

void LQForgetPasswordViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initView();
}

void LQForgetPasswordViewController::initView()
{
    view()->setBackgroundColor(Qt::white);
    setTitle(QStringLiteral("忘记密码"));
    enableNavigationBackWithPopFunction(BackPop, true);
    m_phoneTextField = addField(*view(), QStringLiteral("请输入手机号码"), kPhoneMaxLength, this);
    m_phoneTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    m_verifyTextField = addField(*view(), QStringLiteral("请输入验证码"), 0, this);
    m_verifyTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    m_passwordTextFieldOne
        = addField(*view(), QStringLiteral("请输入6-12位新密码"), kPasswordMaxLength, this);
    m_passwordTextFieldTwo
        = addField(*view(), QStringLiteral("请再次输入新密码"), kPasswordMaxLength, this);
    m_eyeOne = addEye(*m_passwordTextFieldOne, 1);
    m_eyeTwo = addEye(*m_passwordTextFieldTwo, 2);
    // Both eyes share one handler, which tells them apart by tag. The cast relies on this block
    // being attached to LQButton objects only.
    for (LQButton *eye : { m_eyeOne.get(), m_eyeTwo.get() })
        eye->addTarget(ui::Control::TouchUpInside,
            [this](ui::Control &c) { onVisibleButtonAction(static_cast<LQButton &>(c)); });

    m_verifyCodeButton = std::make_shared<LQButton>();
    m_verifyCodeButton->setTitle(QStringLiteral("获取验证码"));
    m_verifyCodeButton->setTitleColor(Qt::white);
    m_verifyCodeButton->titleLabel()->setFont(ui::Font::system(14));
    m_verifyCodeButton->setCornerRadius(6);
    m_verifyCodeButton->setBackgroundColor(kCodeColor);
    m_verifyCodeButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onVerifyCodeButtonAction(); });
    view()->addSubview(m_verifyCodeButton);

    m_enterButton = addMainButton(*view(), QStringLiteral("确定"));
    m_enterButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onEnterButtonAction(); });

    // A valid number handed to the constructor fills the field without taking focus; otherwise the
    // phone field gets focus so that typing can start there.
    if (Check::isMobileNumber(m_phone))
        m_phoneTextField->setText(m_phone);
    else
        m_phoneTextField->becomeFirstResponder();
}

void LQForgetPasswordViewController::viewDidLayoutSubviews()
{
    // Fields span the view less a margin on both sides, and y moves down by a field height and a
    // gap for each row.
    const qreal width = view()->bounds().width() - 2 * kSideMargin;
    qreal y = kFormTop;
    m_phoneTextField->setFrame(QRectF(kSideMargin, y, width, kFieldHeight));
    y += kFieldHeight + kFieldGap;
    // The code field and its button share a row. With a width of 300 the button starts 190 after
    // the margin and ends level with the other fields, while the code field stops one gap before
    // it.
    m_verifyTextField->setFrame(
        QRectF(kSideMargin, y, width - kCodeButtonWidth - kFieldGap, kFieldHeight));
    m_verifyCodeButton->setFrame(
        QRectF(kSideMargin + width - kCodeButtonWidth, y, kCodeButtonWidth, kFieldHeight));
    y += kFieldHeight + kFieldGap;
    m_passwordTextFieldOne->setFrame(QRectF(kSideMargin, y, width, kFieldHeight));
    y += kFieldHeight + kFieldGap;
    m_passwordTextFieldTwo->setFrame(QRectF(kSideMargin, y, width, kFieldHeight));
    y += kFieldHeight + kEnterTop;
    m_enterButton->setFrame(QRectF(kSideMargin, y, width, kEnterHeight));
}

void LQForgetPasswordViewController::onVisibleButtonAction(LQButton &button)
{
    flipVisibility(button.tag() == 1 ? *m_passwordTextFieldOne : *m_passwordTextFieldTwo, button);
}

bool LQForgetPasswordViewController::textFieldShouldReturn(ui::TextField &field)
{
    // Return walks down the form in visual order, and on the last field it submits as the enter
    // button would.
    if (&field == m_phoneTextField.get())
        m_verifyTextField->becomeFirstResponder();
    else if (&field == m_verifyTextField.get())
        m_passwordTextFieldOne->becomeFirstResponder();
    else if (&field == m_passwordTextFieldOne.get())
        m_passwordTextFieldTwo->becomeFirstResponder();
    else
        onEnterButtonAction();
    return true;
}

void LQForgetPasswordViewController::onVerifyCodeButtonAction()
{
    // The trimmed text is both checked and sent, so blanks around a number do not count against
    // it.
    const QString phone = trimmedBlanks(m_phoneTextField->text());
    if (!Check::isMobileNumber(phone)) {
        LQDialogView::showDialog(QStringLiteral("请输入正确的手机号"));
        return;
    }
    // The countdown blocks keep this reference, so the button must outlive them; m_countdown is
    // declared after the button and is therefore destroyed first.
    LQButton &button = *m_verifyCodeButton;
    // Locked before the request goes out, so a second tap cannot ask for another code. The unlock
    // comes from the end of the 30-second countdown, not from the server's answer.
    button.setUserInteractionEnabled(false);
    button.setBackgroundColor(kCountingColor);
    m_countdown.start(
        kResendSeconds,
        [&button](int count) { button.setTitle(QStringLiteral("%1s重新获取").arg(count)); },
        [&button] {
            button.setTitle(QStringLiteral("获取验证码"));
            button.setBackgroundColor(kCodeDoneColor);
            button.setUserInteractionEnabled(true);
        });
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQLoginHttpRequest::getModifyVerifyCodeWithPhone(
        phone,
        [weak](const QString &uuid, const QString &ssid, int) {
            if (auto self = std::static_pointer_cast<LQForgetPasswordViewController>(weak.lock())) {
                // The two ids belong together and to the latest code sent; a later success
                // overwrites both, and the enter action submits whatever pair is stored.
                self->m_uuid = uuid;
                self->m_ssid = ssid;
                LQDialogView::showDialog(QStringLiteral("发送验证码成功"));
            }
        },
        [weak](const QString &msg, int) {
            if (weak.lock())
                LQDialogView::showDialog(msg);
        });
}

void LQForgetPasswordViewController::resignFields()
{
    for (LQTextField *field : { m_phoneTextField.get(), m_verifyTextField.get(),
             m_passwordTextFieldOne.get(), m_passwordTextFieldTwo.get() })
        field->resignFirstResponder();
}

void LQForgetPasswordViewController::onEnterButtonAction()
{
    // The return key calls this method directly, bypassing the button, so the button's disabled
    // state has to be checked here as well.
    if (!m_enterButton->isUserInteractionEnabled())
        return;
    resignFields();
    const QString code = trimmedBlanks(m_verifyTextField->text());
    const QString one = trimmedBlanks(m_passwordTextFieldOne->text());
    const QString two = trimmedBlanks(m_passwordTextFieldTwo->text());
    QString refusal;
    // The first failed check decides the message. With both ids and a code present, "abc12" has 5
    // characters and is refused as too short before the two passwords are compared.
    if (m_uuid.isEmpty() || m_ssid.isEmpty())
        refusal = QStringLiteral("没有获取验证码");
    else if (code.isEmpty())
        refusal = QStringLiteral("请输入验证码");
    else if (one.size() < kPasswordMinLength)
        refusal = QStringLiteral("请输入6位以上的密码");
    else if (one != two)
        refusal = QStringLiteral("两次密码不一致");
    if (!refusal.isEmpty()) {
        LQDialogView::showDialog(refusal);
        return;
    }
    // Busy starts only after the checks pass, since a refusal returns early and would never end
    // it. Both answers end it, before the screen is popped or the error shown.
    setBusy(*m_enterButton, *view(), true);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQLoginHttpRequest::modifyPasswordWithUUID(
        m_uuid, m_ssid, code, one,
        [weak] {
            if (auto self = std::static_pointer_cast<LQForgetPasswordViewController>(weak.lock())) {
                setBusy(*self->m_enterButton, *self->view(), false);
                self->popViewController();
            }
        },
        [weak](const QString &msg, int) {
            if (auto self = std::static_pointer_cast<LQForgetPasswordViewController>(weak.lock())) {
                setBusy(*self->m_enterButton, *self->view(), false);
                LQDialogView::showDialog(msg);
            }
        });
}
