/*
 * Builds the phone and password login screen and carries a press to its outcome.
 * onLoginButtonAction checks the input and sends the request; an accepted one goes through
 * startLoginPipeline to the shared LQLoginHelper and ends in loginFinished, a refused one ends in
 * loginRefused, which opens another screen or shows the message. m_loginRequest and
 * m_loginDeadline go together: a reply clears both, and the deadline cancels the request. The form
 * is busy from the sending on, and each of these endings must release it.
 */
#include "LQLoginViewController.h"

#include "Check.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "LQAccountForm.h"
#include "LQAccountStore.h"
#include "LQButton.h"
#include "LQDataStatisticsManager.h"
#include "LQDialogView.h"
#include "LQForgetPasswordViewController.h"
#include "LQHttpRequest.h"
#include "LQLoadingView.h"
#include "LQLoginHelper.h"
#include "LQLoginHttpRequest.h"
#include "LQMessageRegisterViewController.h"
#include "LQSetUserInfoViewController.h"
#include "LQTextField.h"
#include "LQThirdPartySignIn.h"
#include "Label.h"
#include "Log.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "ViewAnimation.h"

using namespace LQAccountForm;

namespace
{

// Even margins: the card, the login button and the social row share the
// side margin; icons and the eye sit in equal slots at the card's edges.
constexpr qreal kFieldTop = 20;
constexpr qreal kCardRadius = 8;
constexpr qreal kSideSlot = 48; // the icon's and the eye's slot, picture centred
constexpr qreal kIconSide = 20;
constexpr qreal kLoginButtonTop = 30;
constexpr qreal kLoginButtonHeight = 44;
constexpr qreal kForgetTop = 8;
constexpr qreal kForgetWidth = 80;
constexpr qreal kForgetHeight = 30;
constexpr qreal kThirdSide = 44;
constexpr qreal kThirdGap = 40;
constexpr qreal kThirdBottom = 50;
constexpr qreal kThirdTitleGap = 20;
constexpr qreal kThirdTitleHeight = 16;
// Keeps 20 at the left and right ends of the button picture, so only the middle stretches with the
// page width.
constexpr ui::EdgeInsets kButtonCaps { 0, 20, 0, 20 };
const QColor kForgetColor(0xFF, 0x66, 0x00);

const QString kOrangeButton = QStringLiteral("login_login_btn_orange");
const QString kGrayButton = QStringLiteral("login_login_btn_gray");
const QString kPasswordShown = QStringLiteral("login_regist_pwd_visible");
const QString kPasswordHidden = QStringLiteral("login_regist_pwd_invisible");

// Codes of refused logins that lead to another screen.
constexpr int kNeedsRegistration = -17;
constexpr int kNoRole = -1005;
constexpr int kUnknownUser = -11;
constexpr int kLoginFailed = -10;
// The code of a sign-in that ran out of time, as the pipeline gives it.
constexpr int kLoginTimedOut = -1;

// The view is 48 wide but the picture is centred in it at its own size, which gives both fields
// the same text indent.
std::shared_ptr<ui::ImageView> icon(const QString &name)
{
    auto view = std::make_shared<ui::ImageView>(QRectF(0, 0, kSideSlot, kIconSide));
    view->setContentMode(ui::ContentMode::Center);
    view->setImage(ui::Image::named(name));
    return view;
}

} // namespace

LQLoginViewController::LQLoginViewController(const QString &phone)
    : m_phone(phone)
{
}

LQLoginViewController::~LQLoginViewController() = default;

void LQLoginViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initView();
}

void LQLoginViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    // The screen may also be shown without a navigation controller.
    if (auto *navigation = navigationController())
        navigation->navigationBar().setTranslucent(false);
}

// The controls are created first because the last two calls use them: fillPhone writes to the
// phone field, and textFiledEditChanged reads both fields to set the button. The password is still
// empty then, so the button starts gray and disabled.
void LQLoginViewController::initView()
{
    view()->setBackgroundColor(Qt::white);
    setTitle(QStringLiteral("登录"));
    enableNavigationBackWithPopFunction(BackPop, true);
    setupFields();
    setupButtons();
    setupThirdLogin();
    fillPhone();
    textFiledEditChanged();
}

void LQLoginViewController::setupFields()
{
    // Builds what both fields share. Every edit leads to textFiledEditChanged, and the return key
    // reaches textFieldShouldReturn through the delegate.
    auto makeField = [this](const QString &placeholder, const QString &iconName, int maxLength) {
        auto field = std::make_shared<LQTextField>();
        field->setPlaceholder(placeholder);
        field->setPlaceholderColor(kHintColor);
        field->setTextColor(kTextColor);
        field->setFont(ui::Font::system(15));
        field->setTextMaxLength(maxLength);
        field->setBorderStyle(ui::TextField::BorderStyle::None);
        field->setLeftView(icon(iconName));
        field->setDelegate(this);
        // The subscription is kept with the controller because its lambda captures this.
        m_editSubscriptions.push_back(field->onEditing(ui::TextField::EditingEvent::Changed,
            [this](ui::TextField &) { textFiledEditChanged(); }));
        view()->addSubview(field);
        return field;
    };
    // One rounded card holds both fields, so their join is a plain line.
    m_fieldCard = std::make_shared<ui::View>();
    // The card and the separator are added before the fields, so they lie behind them and do not
    // take their touches.
    m_fieldCard->setBackgroundColor(Qt::white);
    m_fieldCard->setBorderWidth(1);
    m_fieldCard->setBorderColor(kLineColor);
    m_fieldCard->setCornerRadius(kCardRadius);
    view()->addSubview(m_fieldCard);
    m_fieldSeparator = std::make_shared<ui::View>();
    m_fieldSeparator->setBackgroundColor(kLineColor);
    view()->addSubview(m_fieldSeparator);
    m_phoneTextField = makeField(
        QStringLiteral("请输入手机号码"), QStringLiteral("login_icon_phone"), kPhoneMaxLength);
    m_phoneTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    // The key labels match textFieldShouldReturn: Next moves to the password, Go logs in.
    m_phoneTextField->setReturnKeyType(ui::ReturnKeyType::Next);
    m_passwordTextField = makeField(
        QStringLiteral("请输入密码"), QStringLiteral("login_icon_password"), kPasswordMaxLength);
    m_passwordTextField->setSecureTextEntry(true);
    m_passwordTextField->setReturnKeyType(ui::ReturnKeyType::Go);

    m_visibleButton = std::make_shared<LQButton>(QRectF(0, 0, kSideSlot, kFieldHeight));
    // The starting picture must agree with the secure entry set above, since a press flips both
    // together.
    m_visibleButton->setImage(ui::Image::named(kPasswordHidden));
    m_visibleButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onVisibleButtonAction(); });
    m_passwordTextField->setRightView(m_visibleButton);
}

void LQLoginViewController::setupButtons()
{
    m_loginButton = std::make_shared<LQButton>();
    m_loginButton->setTitle(QStringLiteral("登录"));
    m_loginButton->setTitleColor(Qt::white);
    m_loginButton->titleLabel()->setFont(ui::Font::system(17));
    m_loginButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onLoginButtonAction(); });
    view()->addSubview(m_loginButton);

    m_forgetButton = std::make_shared<LQButton>();
    m_forgetButton->setTitle(QStringLiteral("忘记密码?"));
    m_forgetButton->setTitleColor(kForgetColor);
    m_forgetButton->titleLabel()->setFont(ui::Font::system(13));
    m_forgetButton->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Right);
    m_forgetButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onForgetButtonAction(); });
    view()->addSubview(m_forgetButton);
}

void LQLoginViewController::setupThirdLogin()
{
    auto title = std::make_shared<ui::Label>();
    title->setText(QStringLiteral("其他方式登录"));
    title->setFont(ui::Font::system(12));
    title->setTextColor(kHintColor);
    title->setTextAlignment(Qt::AlignCenter);
    view()->addSubview(title);
    m_thirdTitle = title;
    // The order here is also the order on the page from left to right. A further platform needs a
    // wider row in layoutControls, which counts three.
    const std::pair<int, const char *> platforms[] = { { ThirdQQ, "login_third_qq" },
        { ThirdWechat, "login_third_wechat" }, { ThirdWeibo, "login_third_weibo" } };
    for (const auto &[tag, image] : platforms) {
        auto button = std::make_shared<LQButton>(QRectF(0, 0, kThirdSide, kThirdSide));
        button->setTag(tag);
        button->setImage(ui::Image::named(QString::fromLatin1(image)));
        // tag is a structured binding, which C++17 does not let a lambda capture by its plain
        // name, hence the copy.
        button->addTarget(ui::Control::TouchUpInside,
            [this, tag = tag](ui::Control &) { onThirdLoginButtonAction(tag); });
        view()->addSubview(button);
        m_thirdButtons.push_back(button);
    }
}

void LQLoginViewController::viewDidLayoutSubviews()
{
    // The first layout can fall inside the keyboard's slide; the controls
    // take their places at once rather than fly in from the corner.
    ui::ViewAnimation::performWithoutAnimation([this] {
        layoutControls();
        // Laid out inside the block as well; left for later, the controls' own contents could
        // still be caught by the keyboard's animation.
        for (const auto &control : view()->subviews())
            control->layoutIfNeeded();
    });
}

// Places the form from the top of the page and the social row from the bottom, so the space
// between them takes up differences in height. Uses only the page's bounds and constants, so it
// can run any number of times.
void LQLoginViewController::layoutControls()
{
    const QRectF page = view()->bounds();
    const qreal width = page.width() - 2 * kSideMargin;
    m_fieldCard->setFrame(QRectF(kSideMargin, kFieldTop, width, 2 * kFieldHeight));
    m_phoneTextField->setFrame(QRectF(kSideMargin, kFieldTop, width, kFieldHeight));
    m_passwordTextField->setFrame(
        QRectF(kSideMargin, kFieldTop + kFieldHeight, width, kFieldHeight));
    // Half a point high and centred on the join of the fields, 0.25 above and 0.25 below. It
    // starts after the icon slot and runs to the card's right edge.
    m_fieldSeparator->setFrame(
        QRectF(kSideMargin + kSideSlot, kFieldTop + kFieldHeight - 0.25, width - kSideSlot, 0.5));
    // With a field height of h this gives 20 + 2h + 30 = 50 + 2h for the login button, and 50 + 2h
    // + 44 + 8 = 102 + 2h for the forgot button below it.
    qreal y = kFieldTop + 2 * kFieldHeight + kLoginButtonTop;
    m_loginButton->setFrame(QRectF(kSideMargin, y, width, kLoginButtonHeight));
    y += kLoginButtonHeight + kForgetTop;
    m_forgetButton->setFrame(
        QRectF(page.width() - kSideMargin - kForgetWidth, y, kForgetWidth, kForgetHeight));

    // Three buttons and two gaps: 3 * 44 + 2 * 40 = 212. On a page 375 wide the row starts at (375
    // - 212) / 2 = 81.5, and the next buttons stand at 165.5 and 249.5.
    const qreal rowWidth = 3 * kThirdSide + 2 * kThirdGap;
    qreal x = (page.width() - rowWidth) / 2;
    // On a page 667 high the buttons start at 667 - 50 - 44 = 573, and the title above them at 573
    // - 20 - 16 = 537.
    const qreal thirdTop = page.height() - kThirdBottom - kThirdSide;
    for (const auto &button : m_thirdButtons) {
        button->setFrame(QRectF(x, thirdTop, kThirdSide, kThirdSide));
        x += kThirdSide + kThirdGap;
    }
    m_thirdTitle->setFrame(QRectF(
        kSideMargin, thirdTop - kThirdTitleGap - kThirdTitleHeight, width, kThirdTitleHeight));
}

// A valid number given to the constructor wins over the last account. That account's text is
// filled in without a check, as the login press checks it anyway. The keyboard opens by itself
// only when there is nothing to fill in.
void LQLoginViewController::fillPhone()
{
    if (Check::isMobileNumber(m_phone)) {
        m_phoneTextField->setText(m_phone);
        return;
    }
    const auto account = LQAccountStore::shareStore().lastAccount();
    if (account && !account->account.isEmpty())
        m_phoneTextField->setText(account->account);
    else
        m_phoneTextField->becomeFirstResponder();
}

// Null for a tag that has no button. The button stays owned by m_thirdButtons.
LQButton *LQLoginViewController::thirdLoginButton(int tag) const
{
    for (const auto &button : m_thirdButtons)
        if (button->tag() == tag)
            return button.get();
    return nullptr;
}

// Tests only that both texts are non-empty, so a single space counts as filled;
// onLoginButtonAction trims and checks them properly.
void LQLoginViewController::textFiledEditChanged()
{
    const bool filled
        = !m_phoneTextField->text().isEmpty() && !m_passwordTextField->text().isEmpty();
    m_loginButton->setEnabled(filled);
    const QString background = filled ? kOrangeButton : kGrayButton;
    m_loginButton->setBackgroundImage(ui::Image::named(background).resizableImage(kButtonCaps));
    // The disabled state gets the same picture, so the button stays orange when setBusy disables
    // it on a filled form and is gray only when a text is missing.
    m_loginButton->setBackgroundImage(
        ui::Image::named(background).resizableImage(kButtonCaps), ui::Control::Disabled);
}

// Go runs the same code as a press on the login button, with the same test for a disabled button.
bool LQLoginViewController::textFieldShouldReturn(ui::TextField &field)
{
    if (&field == m_phoneTextField.get())
        m_passwordTextField->becomeFirstResponder();
    else if (&field == m_passwordTextField.get())
        onLoginButtonAction();
    return true;
}

void LQLoginViewController::onVisibleButtonAction()
{
    // Read before the change: a field that is secure now is about to be shown.
    const bool show = m_passwordTextField->isSecureTextEntry();
    m_passwordTextField->setSecureTextEntry(!show);
    m_visibleButton->setImage(ui::Image::named(show ? kPasswordShown : kPasswordHidden));
}

// Disabling the button also stops the Go key, because onLoginButtonAction tests it. Each
// setBusy(true) needs a setBusy(false) on every way out, or the progress view stays up.
void LQLoginViewController::setBusy(bool busy)
{
    m_loginButton->setEnabled(!busy);
    if (busy)
        LQLoadingView::showProgressViewWithContentMessage({}, view().get());
    else
        LQLoadingView::dismissProgressViewWithView(view().get());
}

void LQLoginViewController::onLoginButtonAction()
{
    // The Go key gets here without touching the button, so an empty or busy form has to be stopped
    // here.
    if (!m_loginButton->isEnabled())
        return;
    LQDataStatisticsManager::startLoginWithLoginType(0);
    m_phoneTextField->resignFirstResponder();
    m_passwordTextField->resignFirstResponder();
    const QString phone = m_phoneTextField->text().trimmed();
    const QString password = m_passwordTextField->text().trimmed();
    // Both checks come before setBusy and the request, so returning from them leaves the form
    // ready for another try.
    if (!Check::isMobileNumber(phone)) {
        LQDialogView::showDialog(QStringLiteral("请输入正确的手机号码"));
        return;
    }
    if (password.size() < kPasswordMinLength) {
        LQDialogView::showDialog(QStringLiteral("密码错误"));
        return;
    }
    setBusy(true);
    // The pipeline installs these too, but only after the reply; they must already be joined when
    // the reply's account is stored.
    LQLoginHelper::installSessionServices();
    // The callbacks hold the controller weakly, so a reply that comes after the screen is gone
    // does nothing. weak_from_this gives the base type, hence the casts back.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    m_loginRequest = LQLoginHttpRequest::doLoginWithAcount(
        phone, password,
        [weak](const QVariantMap &, int) {
            if (auto self = std::static_pointer_cast<LQLoginViewController>(weak.lock()))
                self->startLoginPipeline();
        },
        [weak](const QString &msg, int code) {
            if (auto self = std::static_pointer_cast<LQLoginViewController>(weak.lock()))
                self->loginRefused(msg, code);
        });
    // A server that takes the request and never answers: the sign-in ends in
    // the pipeline's time-out, not in the transport's much longer one.
    if (m_loginRequest)
        m_loginDeadline = platform::RunLoop::main().after(
            LQLoginHelper::kLoginTimeoutMs, [this] { loginRequestTimedOut(); });
}

// Covers only the wait for the login reply. The pipeline has its own 10 s, so a sign-in with a 9 s
// reply and a 9 s pipeline still succeeds after 18 s.
void LQLoginViewController::loginRequestTimedOut()
{
    // Cancelled before the time-out is reported, since a late acceptance would otherwise start the
    // pipeline behind the message.
    if (const auto request = std::exchange(m_loginRequest, nullptr))
        request->cancel();
    loginFinished(kLoginTimedOut, LQLoginHelper::kLoginTimeOutMessage);
}

void LQLoginViewController::startLoginPipeline()
{
    // From here on the helper's time-out applies. Left running, this deadline would report a
    // failure in the middle of a healthy sign-in.
    m_loginDeadline.cancel();
    m_loginRequest.reset();
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQLoginHelper::shareStore().loginReadyWithBolok([weak](int code, const QString &msg) {
        if (auto self = std::static_pointer_cast<LQLoginViewController>(weak.lock()))
            self->loginFinished(code, msg);
    });
}

// The end of the pipeline, whether it succeeded or not, and of a request that timed out. Success
// shows nothing here: the helper brings up the main interface once this callback has returned.
void LQLoginViewController::loginFinished(int code, const QString &msg)
{
    setBusy(false);
    LQLog(msg);
    if (code != 1)
        LQDialogView::showDialog(msg);
    LQDataStatisticsManager::loginEndWithServercode(QString::number(code));
}

void LQLoginViewController::loginRefused(const QString &msg, int code)
{
    // The server has answered, so the deadline must not report a time-out on top of the refusal.
    m_loginDeadline.cancel();
    m_loginRequest.reset();
    // Released before any screen is pushed, so the form is usable when the user comes back to it.
    setBusy(false);
    LQDataStatisticsManager::loginEndWithServercode(QString::number(code));
    auto *navigation = navigationController();
    // Code -17 opens the registration with the typed number carried over. Without a navigation
    // controller the same code falls through to the dialog at the end.
    if (code == kNeedsRegistration && navigation) {
        auto registration = std::make_shared<LQMessageRegisterViewController>();
        registration->setPhone(m_phoneTextField->text().trimmed());
        navigation->pushViewController(registration, true);
        return;
    }
    // The refusal named the account (kept in the shared store): its profile is missing.
    if ((code == kNoRole || code == kUnknownUser || code == kLoginFailed) && navigation) {
        navigation->pushViewController(std::make_shared<LQSetUserInfoViewController>(), true);
        return;
    }
    // For the remaining codes, and for those above when there is nowhere to push a screen.
    LQDialogView::showDialog(msg);
}

void LQLoginViewController::onForgetButtonAction()
{
    // The number goes along as typed, neither trimmed nor checked.
    if (auto *navigation = navigationController())
        navigation->pushViewController(
            std::make_shared<LQForgetPasswordViewController>(m_phoneTextField->text()), true);
}

// The flow is left to LQThirdPartySignIn; the busy state and the deadline of the password login
// are not used for it here.
void LQLoginViewController::onThirdLoginButtonAction(int tag)
{
    LQThirdPartySignIn::start(*this, tag, 0);
}
