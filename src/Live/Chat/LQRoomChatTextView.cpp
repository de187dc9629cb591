/*
 * Lays out the field and its buttons and switches the field's input view between the keys and the
 * emotion panel through setupWithState, which the constructor and both switching buttons use. An
 * edit is first offered to textView, which decides whether the field may apply it: return sends, a
 * deletion may take a whole mention or token, and other text goes in as typed. After a change,
 * textViewDidChange updates the send button and keeps the end in view. Sending empties the field
 * only when the delegate accepts the text.
 */
#include "LQRoomChatTextView.h"

#include "BasicAnimation.h"
#include "Button.h"
#include "Font.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQTextView.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "Screen.h"

#include <numbers>

namespace
{

constexpr qreal kRoomTextFieldTop = 5;
constexpr qreal kRoomTextFieldRadius = 5;
constexpr qreal kRoomTextFontPt = 17;
constexpr qreal kRoomTextStateInset = 7.5;
constexpr qreal kRoomTextSendWidth = 40;
// The button is 40 wide and starts 45 from the right edge, leaving 5 beside it; the field's margin
// of 50 leaves 5 between the two.
constexpr qreal kRoomTextSendRight = 45;
// The field's right margin while the send button shows.
constexpr qreal kRoomTextSendMargin = 50;
constexpr qreal kRoomTextSendFontPt = 14;
constexpr qreal kRoomTextPanelHeight = 216;
const QString kRoomTextSendEnabled = QStringLiteral("#212223");
const QColor kRoomTextSendDisabled = QColor(0xc8, 0xc8, 0xc8);
const QString kRoomTextFlipKey = QStringLiteral("flip");

// Used both to insert and to match on deletion, so the two agree on the form: a name of smile
// gives [smile].
QString roomTextEmotionToken(const LQExpressionDataModel &emotion)
{
    return QStringLiteral("[%1]").arg(emotion.epname);
}

} // namespace

LQRoomChatTextView::LQRoomChatTextView(const QRectF &frame, int inputState)
    : View(frame)
    , m_inputState(inputState)
{
    setBackgroundColor(Qt::transparent);
    const qreal w = frame.width();
    const qreal h = frame.height();

    // A square of the bar's height stays free on the left for the state button: at 375 by 45 the
    // field starts at 45 and is 375 - 45 - 5 = 325 wide.
    m_textView = std::make_shared<LQTextView>(
        QRectF(h, kRoomTextFieldTop, w - h - kRoomTextFieldTop, h - 2 * kRoomTextFieldTop));
    m_textView->setCornerRadius(kRoomTextFieldRadius);
    m_textView->setClipsToBounds(true);
    m_textView->setBackgroundColor(Qt::white);
    m_textView->setFont(ui::Font::system(kRoomTextFontPt));
    m_textView->setReturnKeyType(ui::ReturnKeyType::Send);
    m_textView->setLqdelegate(this);
    addSubview(m_textView);

    const auto alive = m_guard.token();
    auto onTap = [this, alive](void (LQRoomChatTextView::*action)()) {
        return [this, alive, action](ui::Control &) {
            if (alive)
                (this->*action)();
        };
    };
    const qreal side = h - 2 * kRoomTextStateInset;
    m_stateBtn = ui::Button::create(
        ui::Button::Type::Custom, QRectF(kRoomTextStateInset, kRoomTextStateInset, side, side));
    m_stateBtn->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_stateBtn->addTarget(ui::Control::TouchUpInside, onTap(&LQRoomChatTextView::onClickStateBtn));
    addSubview(m_stateBtn);

    m_sendBtn = ui::Button::create(ui::Button::Type::Custom,
        QRectF(w - kRoomTextSendRight, kRoomTextFieldTop, kRoomTextSendWidth,
            h - 2 * kRoomTextFieldTop));
    m_sendBtn->setCornerRadius(kRoomTextFieldRadius);
    m_sendBtn->setClipsToBounds(true);
    m_sendBtn->setAlpha(0);
    m_sendBtn->setTitle(QStringLiteral("发送"));
    m_sendBtn->titleLabel()->setFont(ui::Font::system(kRoomTextSendFontPt));
    m_sendBtn->setBackgroundColor(kRoomTextSendDisabled);
    m_sendBtn->addTarget(ui::Control::TouchUpInside, onTap(&LQRoomChatTextView::onClickSendBtn));
    addSubview(m_sendBtn);

    // Over the field while the emotion panel is up, short of the send button.
    QRectF shadow = m_textView->frame();
    shadow.setWidth(w - h - kRoomTextSendMargin);
    m_shadowBtn = ui::Button::create(ui::Button::Type::Custom, shadow);
    m_shadowBtn->addTarget(
        ui::Control::TouchUpInside, onTap(&LQRoomChatTextView::onClickShadowBtn));

    m_emotionView = std::make_shared<LQChatEmotionView>(
        QRectF(0, 0, ui::Screen::main().bounds().width(), kRoomTextPanelHeight));
    m_emotionView->setDelegate(this);

    // Comes last because it uses the state button, the shadow button and the emotion view.
    setupWithState(m_inputState, false);
}

LQRoomChatTextView::~LQRoomChatTextView()
{
    m_textView->setLqdelegate(nullptr);
    m_emotionView->setDelegate(nullptr);
    ui::LayerAnimator::shared().removeAll(*m_stateBtn);
}

// The picture shows where a tap leads, not the current state: the emotion icon with the keys, the
// text icon with the panel.
ui::Image LQRoomChatTextView::imageForState(int state)
{
    switch (state) {
    case Keyboard:
        return ui::Image::named(QStringLiteral("icon_room_input_emotion"));
    case EmotionPanel:
        return ui::Image::named(QStringLiteral("icon_room_input_text"));
    default:
        return {};
    }
}

// Leaves the send button alone; callers show or hide it. A value that is neither state keeps the
// input view and gives an empty picture.
void LQRoomChatTextView::setupWithState(int state, bool animate)
{
    m_inputState = state;
    if (state == Keyboard) {
        unbindKeyboard();
    } else if (state == EmotionPanel) {
        bindKeyboard(m_emotionView);
        addSubview(m_shadowBtn);
    }
    if (animate)
        flipStateBtn();
    else
        m_stateBtn->setImage(imageForState(m_inputState), ui::Control::Normal);
}

// A quarter turn about the vertical axis, the new picture, then on to the
// half turn, where the button stays.
void LQRoomChatTextView::flipStateBtn()
{
    auto toEdge = std::make_shared<ui::BasicAnimation>(QStringLiteral("transform.rotation.y"));
    toEdge->toValue = std::numbers::pi / 2;
    toEdge->durationSec = kFlipHalfSec;
    toEdge->fillMode = ui::Animation::FillMode::Forwards;
    // Together with the fill mode this holds the button edge-on at the end of the turn; otherwise
    // it would snap back before the second half.
    toEdge->removedOnCompletion = false;
    const auto alive = m_guard.token();
    toEdge->didStop = [this, alive](bool finished) {
        if (!alive || !finished)
            return;
        // Swapped while the button is edge-on and can't be seen. The state is read at this moment,
        // so a switch made during the first half shows the newer picture.
        m_stateBtn->setImage(imageForState(m_inputState), ui::Control::Normal);
        auto onward = std::make_shared<ui::BasicAnimation>(QStringLiteral("transform.rotation.y"));
        onward->fromValue = std::numbers::pi / 2;
        onward->toValue = std::numbers::pi;
        onward->durationSec = kFlipHalfSec;
        onward->fillMode = ui::Animation::FillMode::Forwards;
        onward->removedOnCompletion = false;
        ui::LayerAnimator::shared().add(*m_stateBtn, onward, kRoomTextFlipKey);
    };
    ui::LayerAnimator::shared().add(*m_stateBtn, toEdge, kRoomTextFlipKey);
}

void LQRoomChatTextView::showSendBtn()
{
    m_textView->setWidth(width() - height() - kRoomTextSendMargin);
    m_sendBtn->setAlpha(1);
}

void LQRoomChatTextView::hideSendBtn()
{
    m_textView->setWidth(width() - height() - kRoomTextFieldTop);
    m_sendBtn->setAlpha(0);
}

void LQRoomChatTextView::setSendBtnEnable(bool enable)
{
    m_sendBtn->setBackgroundColor(
        enable ? LQColor::colorWithHex(kRoomTextSendEnabled) : kRoomTextSendDisabled);
    m_sendBtn->setEnabled(enable);
}

void LQRoomChatTextView::bindKeyboard(ui::TextInput &input, std::shared_ptr<ui::View> view)
{
    input.setInputView(nullptr);
    input.setInputView(std::move(view));
    // Comes last so that it picks up the view just set; without it a field already in use would
    // keep its old one.
    input.reloadInputViews();
}

void LQRoomChatTextView::onClickStateBtn()
{
    if (m_inputState == Keyboard) {
        setupWithState(EmotionPanel, true);
        showSendBtn();
        setSendBtnEnable(!m_textView->text().isEmpty());
    } else {
        setupWithState(Keyboard, true);
        hideSendBtn();
    }
}

void LQRoomChatTextView::onClickShadowBtn()
{
    setupWithState(Keyboard, false);
    m_shadowBtn->removeFromSuperview();
}

void LQRoomChatTextView::onClickSendBtn()
{
    const QString text = m_textView->text();
    if (text.isEmpty() || !delegate)
        return;
    const auto alive = m_guard.token();
    // The delegate may destroy the bar while handling the text, so the token is tested after the
    // call. A false answer leaves the text in place.
    if (delegate->didClickSendWithMessage(*this, text) && alive)
        m_textView->setText({});
}

void LQRoomChatTextView::scrollToEnd()
{
    m_textView->setContentOffsetY(m_textView->contentSize().height() - m_textView->height());
}

bool LQRoomChatTextView::deleteWholeMention(const QString &text)
{
    if (!text.startsWith(QLatin1Char('@')) || !delegate)
        return false;
    // At most one trailing space is allowed: "@Tom" and "@Tom " qualify, while "@Tom hi" has 7
    // characters against a limit of 5. The owner is asked only after this test.
    const QString word = text.section(QLatin1Char(' '), 0, 0);
    if (text.size() > word.size() + 1 || !delegate->isAtUser(*this, word))
        return false;
    m_textView->setText({});
    return true;
}

bool LQRoomChatTextView::deleteWholeEmotion(const QString &text)
{
    if (!text.endsWith(QLatin1Char(']')))
        return false;
    for (const auto &item : LQCacheDataShare::shareStore()->expressionModelArray()) {
        const auto emotion = std::dynamic_pointer_cast<LQExpressionDataModel>(item);
        if (!emotion)
            continue;
        const QString token = roomTextEmotionToken(*emotion);
        // "hi[smile]" becomes "hi". Text ending in a bracket that matches no known token falls
        // through to a plain deletion.
        if (text.endsWith(token)) {
            m_textView->setText(text.chopped(token.size()));
            return true;
        }
    }
    return false;
}

bool LQRoomChatTextView::textView(LQTextView &field, ui::TextRange, const QString &replacement)
{
    if (replacement == QLatin1String("\n")) {
        onClickSendBtn();
        // False keeps the line break out of the field, even when nothing was sent.
        return false;
    }
    // The new text is not in the field yet, so the scroll waits 300 ms for it. Sixteen characters
    // or more count as long.
    if (replacement.size() > kLongInsertion) {
        const auto alive = m_guard.token();
        m_pasteScrollTimer = platform::RunLoop::main().after(kPasteScrollDelayMs, [this, alive] {
            if (alive)
                scrollToEnd();
        });
    }
    const QString text = field.text();
    if (replacement == QLatin1String("@") && text.isEmpty() && delegate)
        delegate->chatTextViewAtUser(*this);
    if (!replacement.isEmpty())
        return true;
    // isAtUser runs in the owner and may destroy the bar. In that case the members are left alone
    // and the answer is true.
    const auto alive = m_guard.token();
    if (deleteWholeMention(text))
        return false;
    return !alive || !deleteWholeEmotion(text);
}

void LQRoomChatTextView::textViewDidBeginEditing(LQTextView &)
{
    if (delegate)
        delegate->chatTextViewDidBeginEditing(*this);
}

void LQRoomChatTextView::textViewDidEndEditing(LQTextView &)
{
    if (delegate)
        delegate->chatTextViewDidEndEditing(*this);
}

void LQRoomChatTextView::textViewDidChange(LQTextView &field)
{
    setSendBtnEnable(!field.text().isEmpty());
    const qreal bottom = field.contentSize().height() - field.height();
    // Scrolls only downwards to the last line, so an offset already at or past the end is kept.
    if (field.contentOffsetY() < bottom)
        field.setContentOffsetY(bottom);
    if (delegate)
        delegate->chatTextViewDidChange(*this);
}

void LQRoomChatTextView::emotionView(
    LQChatEmotionView &, const std::shared_ptr<LQExpressionDataModel> &model)
{
    if (!model)
        return;
    // The token makes the text non-empty in any case, so the button is enabled without waiting for
    // a change report from the field.
    setSendBtnEnable(true);
    m_textView->setText(m_textView->text() + roomTextEmotionToken(*model));
}
