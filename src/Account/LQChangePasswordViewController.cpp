/*
 * Collects the old password and the new one twice, checks them locally and sends the change. The
 * done button and the return key on the last field both lead to onNavigationButtonBarAction(),
 * which disables the button while a request runs. Either outcome comes back through answered(),
 * where an empty text means success. The fields must exist before layout or focus changes, so they
 * are created while the view loads.
 */
#include "LQChangePasswordViewController.h"

#include "LQAccountForm.h"
#include "LQButton.h"
#include "LQDialogView.h"
#include "LQSettingHttpRequest.h"
#include "LQTextField.h"
#include "Label.h"

namespace
{

using namespace LQAccountForm;

constexpr qreal kFormTop = 24;

} // namespace

LQChangePasswordViewController::~LQChangePasswordViewController() = default;

void LQChangePasswordViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    setTitle(QStringLiteral("修改密码"));
    enableNavigationBackWithPopFunction(BackPop, true);
    m_doneButton = enableNavigationRightButtonWithTitle(
        QStringLiteral("保存"), [this](LQButton &) { onNavigationButtonBarAction(); });
    configTextField();
}

void LQChangePasswordViewController::configTextField()
{
    m_pwdOldTextField = addField(*view(), QStringLiteral("请输入旧密码"), kPasswordMaxLength, this);
    m_pwdOneTextField
        = addField(*view(), QStringLiteral("请输入6-12位新密码"), kPasswordMaxLength, this);
    m_pwdTwoTextField
        = addField(*view(), QStringLiteral("请再次输入新密码"), kPasswordMaxLength, this);
    // The repeated password has no eye button, so it is set to secure entry here and nothing in
    // this class switches it back.
    m_pwdTwoTextField->setSecureTextEntry(true);
    m_eyeOld = addEye(*m_pwdOldTextField, 1);
    m_eyeOne = addEye(*m_pwdOneTextField, 2);
    // One handler serves both eyes; onVisibleButtonAction() tells them apart by the tags 1 and 2
    // given above.
    for (LQButton *eye : { m_eyeOld.get(), m_eyeOne.get() })
        eye->addTarget(ui::Control::TouchUpInside,
            [this](ui::Control &c) { onVisibleButtonAction(static_cast<LQButton &>(c)); });
    m_pwdOldTextField->becomeFirstResponder();
}

void LQChangePasswordViewController::viewDidLayoutSubviews()
{
    const qreal width = view()->bounds().width() - 2 * kSideMargin;
    // Three rows of equal size, the first at y = 24 and each next one a field height plus a gap
    // lower.
    qreal y = kFormTop;
    for (LQTextField *field :
        { m_pwdOldTextField.get(), m_pwdOneTextField.get(), m_pwdTwoTextField.get() }) {
        field->setFrame(QRectF(kSideMargin, y, width, kFieldHeight));
        y += kFieldHeight + kFieldGap;
    }
}

void LQChangePasswordViewController::onVisibleButtonAction(LQButton &button)
{
    // Any tag other than 1 acts on the new password, matching visibleButton().
    flipVisibility(button.tag() == 1 ? *m_pwdOldTextField : *m_pwdOneTextField, button);
}

// Return walks the focus from the old password to the new one and on to its repetition, and
// submits from there.
bool LQChangePasswordViewController::textFieldShouldReturn(ui::TextField &field)
{
    if (&field == m_pwdOldTextField.get())
        m_pwdOneTextField->becomeFirstResponder();
    else if (&field == m_pwdOneTextField.get())
        m_pwdTwoTextField->becomeFirstResponder();
    else
        onNavigationButtonBarAction();
    return true;
}

void LQChangePasswordViewController::onNavigationButtonBarAction()
{
    // The return key gets here without touching the button, so its disabled state has to be
    // checked by hand to keep a second request from starting.
    if (!m_doneButton->isUserInteractionEnabled())
        return;
    for (LQTextField *field :
        { m_pwdOldTextField.get(), m_pwdOneTextField.get(), m_pwdTwoTextField.get() })
        field->resignFirstResponder();
    // The checks and the request all use these trimmed texts, not the raw field contents.
    const QString old = trimmedBlanks(m_pwdOldTextField->text());
    const QString one = trimmedBlanks(m_pwdOneTextField->text());
    const QString two = trimmedBlanks(m_pwdTwoTextField->text());
    // The first failed check gives the message. With "abcde" as the new password the length is
    // reported even if the repetition differs too; "abcdef" passes on to the comparison.
    QString refusal;
    if (old.isEmpty())
        refusal = QStringLiteral("请输入旧密码");
    else if (one.size() < kPasswordMinLength)
        refusal = QStringLiteral("请输入6位以上新密码");
    else if (one != two)
        refusal = QStringLiteral("两次密码输入不一致");
    if (!refusal.isEmpty()) {
        LQDialogView::showDialog(refusal);
        return;
    }
    m_doneButton->setUserInteractionEnabled(false);
    // The callbacks may come after the screen has been closed; the weak pointer then fails to lock
    // and the answer is ignored.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQSettingHttpRequest::changePasswordWithOldPwd(
        old, one,
        [weak] {
            if (auto self = std::static_pointer_cast<LQChangePasswordViewController>(weak.lock()))
                self->answered({});
        },
        [weak](const QString &msg, int) {
            // An empty message would be read as success by answered(), so a failure without text
            // gets a general one.
            if (auto self = std::static_pointer_cast<LQChangePasswordViewController>(weak.lock()))
                self->answered(msg.isEmpty() ? QStringLiteral("修改密码失败") : msg);
        });
}

// Takes the failure text, or an empty one for success. The button is enabled again first, so a
// refused change can be corrected and sent once more.
void LQChangePasswordViewController::answered(const QString &failure)
{
    m_doneButton->setUserInteractionEnabled(true);
    if (!failure.isEmpty()) {
        LQDialogView::showDialog(failure);
        return;
    }
    LQDialogView::showDialog(QStringLiteral("修改密码成功"));
    popViewController();
}
