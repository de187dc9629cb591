/*
 * Drives the first registration page. initView() builds the controls and points both "下一步" and the
 * keyboard's return key at onNavigationButtonBarAction(), which checks the consent, then the
 * number, and then sends the request. The answer arrives through a weak pointer in passwordSent()
 * or passwordRefused(), and both lift the busy state before they go on. The agreement button's
 * selected state is the one record of consent; whatever changes it must also call
 * updateNextButton(), so that the navigation button follows.
 */
#include "LQMessageRegisterViewController.h"

#include "Check.h"
#include "Font.h"
#include "Image.h"
#include "LQAccountForm.h"
#include "LQAlertView.h"
#include "LQButton.h"
#include "LQDialogView.h"
#include "LQLoginHttpRequest.h"
#include "LQLoginViewController.h"
#include "LQMessageVerifyViewController.h"
#include "LQTextField.h"
#include "LQWebViewController.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"

namespace
{

using namespace LQAccountForm;

// Counts from the page's upper edge, which lies below the navigation bar because viewWillAppear()
// makes the bar opaque. kAgreeTop is instead the gap between the phone field and the agreement
// row.
constexpr qreal kPhoneFieldTop = 30;
constexpr qreal kAgreeTop = 16;
constexpr qreal kAgreeHeight = 24;
constexpr qreal kAgreeWidth = 150;
constexpr qreal kProtocolWidth = 110;
// The refusal code that passwordRefused() answers with a choice of two ways on; other codes just
// show the server's message.
constexpr int kAlreadyRegistered = -103;
const QColor kLinkColor(0xFF, 0x66, 0x00);
const QString kChecked = QStringLiteral("login_userinfo_select");
const QString kUnchecked = QStringLiteral("login_userinfo_disselect");

} // namespace

LQMessageRegisterViewController::~LQMessageRegisterViewController() = default;

// initView() has to come first: it creates the agreement button and the next button that the
// following lines use.
void LQMessageRegisterViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initView();
    m_agreeBtn->setSelected(true); // the agreement is accepted by default
    updateNextButton();
}

// Set at every appearance, not once at load, since the bar belongs to the navigation controller
// and other screens of the stack may have changed it.
void LQMessageRegisterViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    if (auto *navigation = navigationController())
        navigation->navigationBar().setTranslucent(false);
}

void LQMessageRegisterViewController::initView()
{
    view()->setBackgroundColor(Qt::white);
    setTitle(QStringLiteral("注册"));
    enableNavigationBackWithPopFunction(BackPop, true);
    m_nextButton = enableNavigationRightButtonWithTitle(
        QStringLiteral("下一步"), [this](LQButton &) { onNavigationButtonBarAction(); });
    m_phoneTextField = addField(*view(), QStringLiteral("请输入手机号码"), kPhoneMaxLength, this);
    m_phoneTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    m_phoneTextField->setReturnKeyType(ui::ReturnKeyType::Next);

    m_agreeBtn = std::make_shared<LQButton>();
    m_agreeBtn->setImage(ui::Image::named(kUnchecked));
    // The ticked image is tied to the Selected state, so setSelected() alone changes the picture
    // and the box needs no drawing code of its own.
    m_agreeBtn->setImage(ui::Image::named(kChecked), ui::Control::Selected);
    m_agreeBtn->setTitle(QStringLiteral("我已阅读并同意"));
    m_agreeBtn->setTitleColor(kHintColor);
    m_agreeBtn->titleLabel()->setFont(ui::Font::system(13));
    m_agreeBtn->setTitleEdgeInsets({ 0, 6, 0, 0 });
    m_agreeBtn->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    m_agreeBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onSelected(); });
    view()->addSubview(m_agreeBtn);
    m_protocolButton = std::make_shared<LQButton>();
    m_protocolButton->setTitle(QStringLiteral("《耀耀使用协议》"));
    m_protocolButton->setTitleColor(kLinkColor);
    m_protocolButton->titleLabel()->setFont(ui::Font::system(13));
    m_protocolButton->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    m_protocolButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onProtocolButtonAction(); });
    view()->addSubview(m_protocolButton);
    m_phoneTextField->becomeFirstResponder();
}

void LQMessageRegisterViewController::viewDidLayoutSubviews()
{
    const qreal width = view()->bounds().width() - 2 * kSideMargin;
    m_phoneTextField->setFrame(QRectF(kSideMargin, kPhoneFieldTop, width, kFieldHeight));
    const qreal agreeTop = kPhoneFieldTop + kFieldHeight + kAgreeTop;
    m_agreeBtn->setFrame(QRectF(kSideMargin, agreeTop, kAgreeWidth, kAgreeHeight));
    // The link starts 32 points inside the agreement button's frame, at kSideMargin + 118, so that
    // it stands close to the end of the title. Changing kAgreeWidth therefore moves the link too.
    m_protocolButton->setFrame(
        QRectF(kSideMargin + kAgreeWidth - 32, agreeTop, kProtocolWidth, kAgreeHeight));
}

// Shows the consent through colour and selected state but leaves the button's touches on. A tap
// without consent must still reach onNavigationButtonBarAction(), which then asks for it.
void LQMessageRegisterViewController::updateNextButton()
{
    const bool agreed = m_agreeBtn->isSelected();
    m_nextButton->setTitleColor(agreed ? QColor(Qt::white) : QColor(Qt::gray));
    m_nextButton->setSelected(agreed);
}

void LQMessageRegisterViewController::onSelected()
{
    m_agreeBtn->setSelected(!m_agreeBtn->isSelected());
    updateNextButton();
}

void LQMessageRegisterViewController::onProtocolButtonAction()
{
    auto web = std::make_shared<LQWebViewController>();
    web->setWebUrlString(agreementAddress());
    if (auto *navigation = navigationController())
        navigation->pushViewController(web, true);
}

bool LQMessageRegisterViewController::textFieldShouldReturn(ui::TextField &)
{
    onNavigationButtonBarAction();
    return true;
}

// Checks in order: busy state, consent, number. The return key gets here without touching the
// button, so the button's interaction flag has to be tested by hand; without that test the key
// could send a second request while touches are off.
void LQMessageRegisterViewController::onNavigationButtonBarAction()
{
    if (!m_nextButton->isUserInteractionEnabled())
        return;
    if (!m_agreeBtn->isSelected()) {
        const std::weak_ptr<ui::ViewController> weak = weak_from_this();
        LQAlertView::showAlertWithTitle(QStringLiteral("请先同意使用协议"), {},
            QStringLiteral("同意"), QVariantList { QStringLiteral("取消") }, [weak](int index) {
                auto self = std::static_pointer_cast<LQMessageRegisterViewController>(weak.lock());
                // Index 0 is "同意". It ticks the box and stops there; the user has to press "下一步"
                // again to send the request.
                if (self && index == 0) {
                    self->m_agreeBtn->setSelected(true);
                    self->updateNextButton();
                }
            });
        return;
    }
    // The trimmed text is what gets checked, sent and handed to the next screen, so all three see
    // the same number.
    const QString phone = trimmedBlanks(m_phoneTextField->text());
    if (!Check::isMobileNumber(phone)) {
        LQDialogView::showDialog(QStringLiteral("请输入正确的手机号码"));
        return;
    }
    setBusy(*m_nextButton, *view(), true);
    // The answer may come after the user has left. The callbacks hold the screen weakly, so a
    // pending request does not keep it alive, and an answer for a screen that is gone is dropped.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQLoginHttpRequest::getVerifyPasswordWithPhone(
        phone,
        [weak, phone] {
            if (auto self = std::static_pointer_cast<LQMessageRegisterViewController>(weak.lock()))
                self->passwordSent(phone);
        },
        [weak, phone](const QString &msg, int code) {
            if (auto self = std::static_pointer_cast<LQMessageRegisterViewController>(weak.lock()))
                self->passwordRefused(phone, msg, code);
        });
}

// The number is the one captured when the request was sent, not the field's present text, so step
// 2 names the phone that the password went to.
void LQMessageRegisterViewController::passwordSent(const QString &phone)
{
    setBusy(*m_nextButton, *view(), false);
    if (auto *navigation = navigationController())
        navigation->pushViewController(
            std::make_shared<LQMessageVerifyViewController>(phone), true);
}

// Touches come back before the code is looked at, so the page can be used again whichever way the
// refusal is shown.
void LQMessageRegisterViewController::passwordRefused(
    const QString &phone, const QString &msg, int code)
{
    setBusy(*m_nextButton, *view(), false);
    if (code != kAlreadyRegistered) {
        LQDialogView::showDialog(msg);
        return;
    }
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQAlertView::showAlertWithTitle({},
        QStringLiteral("此手机号码已在耀耀平台注册，可以直接登录使用哦~"), {},
        QVariantList { QStringLiteral("换号注册"), QStringLiteral("去登录") },
        [weak, phone](int index) {
            auto self = std::static_pointer_cast<LQMessageRegisterViewController>(weak.lock());
            if (!self)
                return;
            // Index 0 is "换号注册": the field is emptied and focused for another number. Any other
            // index counts as "去登录" and opens the login with the refused number already passed in,
            // so it need not be typed again.
            if (index == 0) {
                self->m_phoneTextField->setText({});
                self->m_phoneTextField->becomeFirstResponder();
            } else if (auto *navigation = self->navigationController()) {
                navigation->pushViewController(
                    std::make_shared<LQLoginViewController>(phone), true);
            }
        });
}
