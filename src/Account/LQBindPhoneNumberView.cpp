/*
 * Builds the controls of a phone-binding form and places them. The constructor creates each
 * subview once and adds it, and layoutSubviews then works out the frames from the current bounds,
 * so a resize needs no rebuilding. The confirm button and the success view share one row: the
 * success view is added last and is opaque white, so unhiding it covers the button.
 */
#include "LQBindPhoneNumberView.h"

#include "Font.h"
#include "LQAccountForm.h"
#include "LQButton.h"
#include "LQTextField.h"
#include "Label.h"

namespace
{

using namespace LQAccountForm;

constexpr qreal kTop = 24;
constexpr qreal kCodeButtonWidth = 110;
constexpr qreal kWarningHeight = 36;
constexpr qreal kConfirmHeight = 44;
const QColor kWarningColor(0xFF, 0xF4, 0xE0);
const QColor kWarningText(0xFF, 0x66, 0x00);
const QColor kCodeColor(0xF9, 0xC2, 0x0A);

// The label fills the parent's bounds and follows them through its autoresizing mask, so
// layoutSubviews only has to resize the parent. The callers here drop the returned pointer, which
// leaves the label's lifetime to the parent's subview list.
std::shared_ptr<ui::Label> addLabel(ui::View &parent, const QString &text, const QColor &color)
{
    auto label = std::make_shared<ui::Label>();
    label->setText(text);
    label->setTextColor(color);
    label->setFont(ui::Font::system(13));
    label->setTextAlignment(Qt::AlignCenter);
    label->setFrame(parent.bounds());
    label->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
    parent.addSubview(label);
    return label;
}

} // namespace

LQBindPhoneNumberView::LQBindPhoneNumberView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::white);
    m_warningView = std::make_shared<ui::View>(QRectF(0, 0, frame.width(), kWarningHeight));
    m_warningView->setBackgroundColor(kWarningColor);
    addLabel(
        *m_warningView, QStringLiteral("绑定手机号后可用手机号登录，账号更安全"), kWarningText);
    addSubview(m_warningView);
    m_numberTextField = addField(*this, QStringLiteral("请输入手机号码"), 11, nullptr);
    m_numberTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    m_verificationTextField = addField(*this, QStringLiteral("请输入验证码"), 0, nullptr);
    m_verificationTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    m_getVerificationCodeBtn = std::make_shared<LQButton>();
    m_getVerificationCodeBtn->setTitle(QStringLiteral("获取验证码"));
    m_getVerificationCodeBtn->setTitleColor(Qt::white);
    m_getVerificationCodeBtn->titleLabel()->setFont(ui::Font::system(14));
    m_getVerificationCodeBtn->setCornerRadius(6);
    m_getVerificationCodeBtn->setBackgroundColor(kCodeColor);
    addSubview(m_getVerificationCodeBtn);
    m_confirmBtn = addMainButton(*this, QStringLiteral("确认绑定"));
    m_successfulView = std::make_shared<ui::View>(QRectF(0, 0, frame.width(), kConfirmHeight));
    m_successfulView->setBackgroundColor(Qt::white);
    addLabel(*m_successfulView, QStringLiteral("手机号绑定成功"), kTextColor);
    // Stays hidden until a caller shows it through successfulView(); nothing in this class does
    // so.
    m_successfulView->setHidden(true);
    addSubview(m_successfulView);
}

LQBindPhoneNumberView::~LQBindPhoneNumberView() = default;

void LQBindPhoneNumberView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const qreal width = bounds().width() - 2 * kSideMargin;
    m_warningView->setFrame(QRectF(0, 0, bounds().width(), kWarningHeight));
    // Rows are stacked by a running y: the number field starts at 36 + 24 = 60, below the warning
    // strip.
    qreal y = kWarningHeight + kTop;
    m_numberTextField->setFrame(QRectF(kSideMargin, y, width, kFieldHeight));
    y += kFieldHeight + kFieldGap;
    // The code field gives up the button's 110 points and one gap, so the button's right edge
    // lines up with that of the number field above.
    m_verificationTextField->setFrame(
        QRectF(kSideMargin, y, width - kCodeButtonWidth - kFieldGap, kFieldHeight));
    m_getVerificationCodeBtn->setFrame(
        QRectF(kSideMargin + width - kCodeButtonWidth, y, kCodeButtonWidth, kFieldHeight));
    y += kFieldHeight + kTop;
    m_confirmBtn->setFrame(QRectF(kSideMargin, y, width, kConfirmHeight));
    // Uses the same y and height as the confirm button but the full width, so nothing of the
    // button shows at the sides.
    m_successfulView->setFrame(QRectF(0, y, bounds().width(), kConfirmHeight));
}
