/*
 * Checks the texted password and creates the account with it. initView() builds the page and at
 * once starts the resend countdown through setClickedPasswordButton(), the same method a tap on
 * "获取密码" goes through. "下一步" and the return key share onNextButtonClickAction(), whose request
 * ends in registered() or refused(). The phone number is fixed by the constructor and serves the
 * label, the resend and the registration alike.
 */
#include "LQMessageVerifyViewController.h"

#include "Font.h"
#include "LQAccountForm.h"
#include "LQButton.h"
#include "LQColor.h"
#include "LQDataStatisticsManager.h"
#include "LQDialogView.h"
#include "LQLoginHttpRequest.h"
#include "LQSetUserInfoViewController.h"
#include "LQTextField.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"

namespace
{

using namespace LQAccountForm;

constexpr qreal kLabelTop = 20;
constexpr qreal kLabelHeight = 40;
constexpr qreal kCodeFieldTop = 76;
constexpr qreal kResendWidth = 110;
const QColor kResendColor(0xFF, 0xCB, 0x37);

} // namespace

LQMessageVerifyViewController::LQMessageVerifyViewController(const QString &phone)
    : m_phone(phone)
{
}

LQMessageVerifyViewController::~LQMessageVerifyViewController() = default;

void LQMessageVerifyViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initView();
}

// With an opaque bar the page begins below it, which the fixed tops used in
// viewDidLayoutSubviews() rely on.
void LQMessageVerifyViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    if (auto *navigation = navigationController())
        navigation->navigationBar().setTranslucent(false);
}

// The countdown start stays at the end because it works on m_getPasswordButton, which has to exist
// by then.
void LQMessageVerifyViewController::initView()
{
    view()->setBackgroundColor(Qt::white);
    setTitle(QStringLiteral("注册"));
    enableNavigationBackWithPopFunction(BackPop, true);
    m_nextButton = enableNavigationRightButtonWithTitle(
        QStringLiteral("下一步"), [this](LQButton &) { onNextButtonClickAction(); });
    m_phoneLabel = std::make_shared<ui::Label>();
    m_phoneLabel->setFont(ui::Font::system(13));
    m_phoneLabel->setTextColor(kHintColor);
    m_phoneLabel->setNumberOfLines(0);
    m_phoneLabel->setText(
        QStringLiteral("密码已通过短信发送至 %1，请查收！如未收到，请点击获取密码！").arg(m_phone));
    view()->addSubview(m_phoneLabel);
    m_passwordTextField
        = addField(*view(), QStringLiteral("请输入短信中的6位数密码"), kPasswordLength, this);
    m_passwordTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    m_getPasswordButton = std::make_shared<LQButton>();
    m_getPasswordButton->setTitle(QStringLiteral("获取密码"));
    m_getPasswordButton->setTitleColor(Qt::white);
    m_getPasswordButton->titleLabel()->setFont(ui::Font::system(14));
    m_getPasswordButton->setCornerRadius(6);
    m_getPasswordButton->setBackgroundColor(kResendColor);
    m_getPasswordButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onGetPasswordButtonAction(); });
    view()->addSubview(m_getPasswordButton);
    m_passwordTextField->becomeFirstResponder();
    setClickedPasswordButton(); // step 1 has just sent the text
}

// Field and resend button share one row: the button takes 110 points at the right edge and the
// field gets the rest less kFieldGap. With a content width of 325 the button starts 215 points
// after the margin.
void LQMessageVerifyViewController::viewDidLayoutSubviews()
{
    const qreal width = view()->bounds().width() - 2 * kSideMargin;
    m_phoneLabel->setFrame(QRectF(kSideMargin, kLabelTop, width, kLabelHeight));
    m_passwordTextField->setFrame(
        QRectF(kSideMargin, kCodeFieldTop, width - kResendWidth - kFieldGap, kFieldHeight));
    m_getPasswordButton->setFrame(
        QRectF(kSideMargin + width - kResendWidth, kCodeFieldTop, kResendWidth, kFieldHeight));
}

// Turns the resend button off for kResendSeconds. The title is written here once, so that
// "30s后重新获取" shows before the first tick; the ticks then rewrite the number, and the end restores
// title, colour and touches together.
void LQMessageVerifyViewController::setClickedPasswordButton()
{
    // The callbacks keep this reference, not a shared pointer. m_countdown is declared after
    // m_getPasswordButton in the class and is therefore destroyed before it; keep that order.
    LQButton &button = *m_getPasswordButton;
    button.setUserInteractionEnabled(false);
    button.setBackgroundColor(kCountingColor);
    button.setTitle(QStringLiteral("%1s后重新获取").arg(kResendSeconds));
    // The countdown is this screen's: it stops when the screen goes.
    m_countdown.start(
        kResendSeconds,
        [&button](int count) { button.setTitle(QStringLiteral("%1s后重新获取").arg(count)); },
        [&button] {
            button.setTitle(QStringLiteral("获取密码"));
            button.setBackgroundColor(kResendColor);
            button.setUserInteractionEnabled(true);
        });
}

// The countdown begins before the request goes out, so a second tap cannot send another one
// meanwhile. A refusal does not shorten it. The callbacks show a toast and touch nothing of the
// screen, so they need no weak pointer.
void LQMessageVerifyViewController::onGetPasswordButtonAction()
{
    setClickedPasswordButton();
    LQLoginHttpRequest::getVerifyPasswordWithPhone(
        m_phone, [] { LQDialogView::showDialog(QStringLiteral("重新发密码成功")); },
        [](const QString &msg, int) { LQDialogView::showDialog(msg); });
}

bool LQMessageVerifyViewController::textFieldShouldReturn(ui::TextField &)
{
    onNextButtonClickAction();
    return true;
}

void LQMessageVerifyViewController::onNextButtonClickAction()
{
    // The return key does not pass through the button, so its interaction flag is tested here to
    // keep a second registration from starting while touches are off.
    if (!m_nextButton->isUserInteractionEnabled())
        return;
    m_passwordTextField->resignFirstResponder();
    const QString code = trimmedBlanks(m_passwordTextField->text());
    // Tests the length alone: "12345" is turned away here, while six characters of any kind go to
    // the server, which decides whether they are right.
    if (code.size() != kPasswordLength) {
        LQDialogView::showDialog(QStringLiteral("请输入短信中正确的6位数密码"));
        return;
    }
    setBusy(*m_nextButton, *view(), true);
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQLoginHttpRequest::registUserWithPhone(
        m_phone, code, code,
        [weak] {
            // The outcome is reported before the weak pointer is tried, so it is counted even when
            // the user has already left the screen. Success is reported as "1", a refusal as the
            // server's own code.
            LQDataStatisticsManager::registWithSMSVerifyCodeWithServerCode(QStringLiteral("1"));
            if (auto self = std::static_pointer_cast<LQMessageVerifyViewController>(weak.lock()))
                self->registered();
        },
        [weak](const QString &msg, int code) {
            LQDataStatisticsManager::registWithSMSVerifyCodeWithServerCode(QString::number(code));
            if (auto self = std::static_pointer_cast<LQMessageVerifyViewController>(weak.lock()))
                self->refused(msg, code);
        });
}

void LQMessageVerifyViewController::registered()
{
    setBusy(*m_nextButton, *view(), false);
    if (auto *navigation = navigationController())
        navigation->pushViewController(std::make_shared<LQSetUserInfoViewController>(), true);
}

// The code is not needed any more, as the caller has already reported it. The typed password stays
// in the field, so the user can correct it and try again.
void LQMessageVerifyViewController::refused(const QString &msg, int)
{
    setBusy(*m_nextButton, *view(), false);
    LQDialogView::showDialog(msg);
}
