/*
 * Runs the row in which a message is typed and sent, acting as the delegate of both its visible
 * field and a hidden one. Each proposed edit passes through one rule method, which either lets the
 * field apply it or does the work itself and refuses it. Sending, by button or Return, meets in
 * sendFieldText, which empties the field only after the host has taken the text. The fields, the
 * switch and the badge are built on first use, and the switch and badge take their places from the
 * visible field's frame, so that frame has to be set before them.
 */
#include "LQChatTextView.h"

#include "Button.h"
#include "Font.h"
#include "LQCacheDataShare.h"
#include "LQChatDiamondCostView.h"
#include "LQChatTextViewDelegate.h"
#include "LQColor.h"
#include "LQExpressionDataModel.h"
#include "LQTextView.h"
#include "Label.h"

namespace
{

constexpr qreal kFieldFontPt = 17;
constexpr qreal kTextSendWidth = 45;
constexpr qreal kSendRight = 50;
constexpr qreal kSendFontPt = 14;
constexpr qreal kTextSendRadius = 5;
constexpr qreal kExtraTopInset = 2.5;
constexpr qreal kBarTopInset = 7.5;
constexpr qreal kSwitchRatio = 19.0 / 13.0;
const char *const kSendEnabledHex = "ffcb37";
const char *const kSendDisabledHex = "cecece";
constexpr qreal kFieldRadius = 5;
constexpr qreal kFieldBorderWidth = 0.5;
const QColor kFieldBorder(0xC8, 0xC8, 0xCC);

} // namespace

LQChatTextView::LQChatTextView(const QRectF &frame, bool isBarChat)
    : View(frame)
    , m_isBarChat(isBarChat)
{
    setBackgroundColor(Qt::transparent);
    const qreal w = frame.width();
    const qreal h = frame.height();
    LQTextView &field = textView();
    field.setFrame(QRectF(0, 1, w, h - 5));
    // A white rounded box on the grey bar, so it reads as a place to type.
    field.setBackgroundColor(Qt::white);
    field.setCornerRadius(kFieldRadius);
    field.setBorderWidth(kFieldBorderWidth);
    field.setBorderColor(kFieldBorder);
    addSubview(m_textView);

    // With a row 320 wide the button spans 270 to 315, which leaves 5 points at the right end; the
    // field runs beneath it.
    m_sendBtn = ui::Button::create(
        ui::Button::Type::Custom, QRectF(w - kSendRight, 5, kTextSendWidth, h - 15));
    m_sendBtn->setCornerRadius(kTextSendRadius);
    m_sendBtn->setClipsToBounds(true);
    m_sendBtn->setTitle(QStringLiteral("发送"));
    m_sendBtn->titleLabel()->setFont(ui::Font::system(kSendFontPt));
    m_sendBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickSendBtn(); });
    addSubview(m_sendBtn);
    // Starts grey and off: the colour is set by the first change of state.
    m_sendBtn->setEnabled(!field.text().isEmpty());
    m_sendBtn->setBackgroundColor(
        LQColor::colorWithHex(field.text().isEmpty() ? kSendDisabledHex : kSendEnabledHex));

    // The field has its frame by now, which the switch and the badge need to work out their own.
    if (m_isBarChat) {
        addSubview(broadcastButton().shared_from_this());
        addSubview(diamondView().shared_from_this());
        diamondView().setHidden(true);
        applyBroadcastLook();
    }
}

// The fields are shared and may outlive this row, so they must stop pointing at it. The members
// are tested directly because the accessors would build a missing field here.
LQChatTextView::~LQChatTextView()
{
    if (m_textView)
        m_textView->setLqdelegate(nullptr);
    if (m_hiddenTextView)
        m_hiddenTextView->setLqdelegate(nullptr);
}

std::shared_ptr<LQChatTextView> LQChatTextView::chatTextViewForSingleChatWithFrame(
    const QRectF &frame)
{
    return std::make_shared<LQChatTextView>(frame, false);
}

std::shared_ptr<LQChatTextView> LQChatTextView::chatTextViewForBarChatWithFrame(const QRectF &frame)
{
    return std::make_shared<LQChatTextView>(frame, true);
}

// Builds the field on first call. The right inset grows by the button's 50 points so that typed
// text stops before the button, which lies over the field; applyBroadcastLook later replaces all
// insets in a bar chat.
LQTextView &LQChatTextView::textView()
{
    if (!m_textView) {
        m_textView = std::make_shared<LQTextView>();
        m_textView->setFont(ui::Font::system(kFieldFontPt));
        m_textView->setReturnKeyType(ui::ReturnKeyType::Send);
        m_textView->setTextMaxLength(kTextMaxLength);
        ui::EdgeInsets inset = m_textView->textContainerInset();
        inset.top += kExtraTopInset;
        inset.right += kSendRight;
        m_textView->setTextContainerInset(inset);
        m_textView->setLqdelegate(this);
    }
    return *m_textView;
}

// Has an empty frame, so it is never seen; it is a subview just so that it can take the focus and
// bring up its input view.
LQTextView &LQChatTextView::hiddenTextView()
{
    if (!m_hiddenTextView) {
        m_hiddenTextView = std::make_shared<LQTextView>(QRectF());
        m_hiddenTextView->setLqdelegate(this);
        addSubview(m_hiddenTextView);
    }
    return *m_hiddenTextView;
}

ui::Button &LQChatTextView::broadcastButton()
{
    if (!m_broadcastButton) {
        const QRectF field = textView().frame();
        // A field 45 high gives a switch 35 high and 35 * 19 / 13, about 51, wide.
        const qreal h = field.height() - 10;
        m_broadcastButton = ui::Button::create(
            ui::Button::Type::Custom, QRectF(field.x() + 5, field.y() + 5, h * kSwitchRatio, h));
        m_broadcastButton->addTarget(
            ui::Control::TouchUpInside, [this](ui::Control &) { onClickBroadcastButton(); });
    }
    return *m_broadcastButton;
}

LQChatDiamondCostView &LQChatTextView::diamondView()
{
    if (!m_diamondView) {
        const QRectF field = textView().frame();
        m_diamondView = std::make_shared<LQChatDiamondCostView>(
            QRectF(field.width() - 45, field.y() + 3, 50, 30), kBroadcastCost);
    }
    return *m_diamondView;
}

// Brings insets, switch picture and cost badge in line with m_isBroadcast; call it after each
// change of that flag. The text starts 5 points past the switch's width, so a switch 51 wide gives
// an inset of 56.
void LQChatTextView::applyBroadcastLook()
{
    const qreal switchWidth = broadcastButton().width();
    textView().setTextContainerInset(
        { kBarTopInset, switchWidth + 5, 0, m_isBroadcast ? switchWidth + 10 : 0 });
    broadcastButton().setImage(ui::Image::named(
        m_isBroadcast ? QStringLiteral("bar_broadcast") : QStringLiteral("bar_self")));
    diamondView().setHidden(!m_isBroadcast);
}

void LQChatTextView::onClickBroadcastButton()
{
    m_isBroadcast = !m_isBroadcast;
    applyBroadcastLook();
}

void LQChatTextView::bindKeyboard(std::shared_ptr<ui::View> view)
{
    LQTextView &hidden = hiddenTextView();
    hidden.setInputView(nullptr);
    hidden.setInputView(std::move(view));
    // Reloading comes after the new view is set, so that a hidden field already in use swaps its
    // panel at once.
    hidden.reloadInputViews();
}

void LQChatTextView::unbindKeyboard()
{
    hiddenTextView().setInputView(nullptr);
    hiddenTextView().reloadInputViews();
}

void LQChatTextView::addEmotion(const QString &text)
{
    if (text.isEmpty())
        return;
    LQTextView &field = textView();
    field.insertText(text);
    field.scrollRangeToVisible({ 0, int(field.text().size()) });
}

// Colour and enabled state change together here, so comparing the enabled state alone is enough to
// skip a call that changes nothing.
void LQChatTextView::setSendBtnEnable(bool enable)
{
    if (m_sendBtn->isEnabled() == enable)
        return;
    m_sendBtn->setBackgroundColor(
        LQColor::colorWithHex(enable ? kSendEnabledHex : kSendDisabledHex));
    m_sendBtn->setEnabled(enable);
}

// Answers true only when the host took the text and the field was emptied. An empty field, no
// delegate or a refusal leaves everything as it was.
bool LQChatTextView::sendFieldText()
{
    const QString text = textView().text();
    if (text.isEmpty() || !delegate)
        return false;
    // The host may drop this row while handling the send. The guard is tested before any member is
    // touched again; it also counts as expired if the row is not held by a shared_ptr.
    const std::weak_ptr<View> guard = weak_from_this();
    if (!delegate->didClickSendWithMessage(*this, text) || guard.expired())
        return false;
    textView().setText({});
    setSendBtnEnable(false);
    return true;
}

void LQChatTextView::onClickSendBtn()
{
    sendFieldText();
}

void LQChatTextView::scrollToBottom()
{
    m_scrollTimer.cancel();
    LQTextView &field = textView();
    // A content height of 120 in a field 45 high gives an offset of 75, which puts the last line
    // at the lower edge.
    field.setContentOffsetY(field.contentSize().height() - field.height());
}

QString LQChatTextView::emotionTokenEnding(const QString &text)
{
    // Spares ordinary backspaces the walk through the catalogue, since each token ends in "]".
    if (!text.endsWith(QLatin1Char(']')))
        return {};
    for (const auto &item : LQCacheDataShare::shareStore()->expressionModelArray()) {
        const auto emotion = std::dynamic_pointer_cast<LQExpressionDataModel>(item);
        if (!emotion)
            continue;
        const QString token = QStringLiteral("[%1]").arg(emotion->epname);
        if (text.endsWith(token))
            return token;
    }
    return {};
}

// Answers true when it has removed the token itself, in which case the caller must refuse the
// field's own deletion or one more character would go.
bool LQChatTextView::deletesWholeToken(LQTextView &field)
{
    const QString token = emotionTokenEnding(field.text());
    if (token.isEmpty())
        return false;
    // Back from the caret, by the token's length, without these rules again.
    const int caret = field.caretPosition();
    const int from = std::max(0, caret - int(token.size()));
    // For "hi[smile]" with the caret at 9 the token is 7 long, so the selection is { 2, 7 } and
    // "hi" remains.
    field.setSelectedRange({ from, caret - from });
    // The nested deletion may ask the rules again while the token still ends the text; without the
    // flag it would be found again and again.
    m_bypassRules = true;
    field.deleteBackward();
    m_bypassRules = false;
    return true;
}

// Asked before an edit is applied: true lets the field make it, false means it is refused or
// already dealt with here. An empty replacement is a deletion.
bool LQChatTextView::textView(LQTextView &field, ui::TextRange, const QString &replacement)
{
    if (m_bypassRules)
        return true;
    // Matches a lone line break, as Return gives; a longer pasted text that contains line breaks
    // goes on to the rules below.
    if (replacement == QLatin1String("\n")) {
        sendFieldText();
        return false;
    }
    // The text is not in the field yet at this point, so the scroll waits 300 ms for it to be
    // inserted and laid out. 16 characters start the timer, 15 do not.
    if (replacement.size() > kLongInsertion)
        m_scrollTimer
            = platform::RunLoop::main().after(kScrollDelayMs, [this] { scrollToBottom(); });
    // The host is told, and the "@" is still typed.
    if (replacement == QLatin1String("@") && field.text().isEmpty()) {
        if (delegate)
            delegate->chatTextViewAtUser(*this);
        return true;
    }
    if (replacement.isEmpty()) {
        const QString text = field.text();
        if (text.startsWith(QLatin1Char('@'))) {
            const QString word = text.section(QLatin1Char(' '), 0, 0);
            // Holds for a mention with at most one space after it: "@bob " has 5 characters
            // against a word of 4, so it passes, while "@bob hi" has 7 and is deleted character by
            // character. The host has the last say on whether the word is a mention.
            if (text.size() <= word.size() + 1 && delegate && delegate->isAtUser(*this, word)) {
                field.setText({});
                // Both fields share these rules, but the button follows the visible one alone.
                if (&field == m_textView.get())
                    setSendBtnEnable(false);
                return false;
            }
        }
        return !deletesWholeToken(field);
    }
    return true;
}

void LQChatTextView::textViewDidBeginEditing(LQTextView &field)
{
    if (&field == m_textView.get() && delegate)
        delegate->chatTextViewDidBeginEditing(*this, false);
}

// The hidden field reports through a callback of its own, so the flag handed over for the visible
// one is false.
void LQChatTextView::textViewDidEndEditing(LQTextView &field)
{
    if (!delegate)
        return;
    if (&field == m_hiddenTextView.get())
        delegate->hiddenTextViewDidEndEditing(field);
    else
        delegate->chatTextViewDidEndEditing(*this, false);
}

void LQChatTextView::textViewDidChange(LQTextView &field)
{
    if (&field == m_textView.get())
        setSendBtnEnable(!field.text().isEmpty());
}
