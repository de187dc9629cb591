/*
 * Lays out a text row over a tool row and turns what happens in them into panels, bar movement and
 * calls to the host's delegate. A tool tap reaches onChooseToolType(), which either reports to the
 * delegate or ends in showPanel(), where a hidden field takes the focus with the panel in the
 * keyboard's place. The keyboard observer then moves the bar and passes the height on. Tips run
 * apart from this, as a chain of animations whose end starts the next waiting tip. The tool
 * callback and the tip completions check a guard token, since they may run after the bar is gone.
 */
#include "LQChatInputView.h"

#include "Keyboard.h"
#include "LQChatInputTipView.h"
#include "LQChatTextView.h"
#include "LQChatToolView.h"
#include "LQColor.h"
#include "LQDialogView.h"
#include "LQExpressionDataModel.h"
#include "LQInputTipView.h"
#include "LQTextView.h"
#include "Log.h"
#include "Screen.h"
#include "ViewAnimation.h"

namespace
{

constexpr qreal kBanAlpha = 0.2;
constexpr qreal kTipHoldNudge = 0.1;

// Narrows [from, to) from both ends and copies what is left: "\t hi " gives from 2 and to 4, so
// "hi". In a text of nothing but blanks from reaches to, the second loop never starts and the
// result is empty. Line breaks are not trimmed.
QString trimmedSpacesAndTabs(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

} // namespace

LQChatInputView::LQChatInputView(const QRectF &frame, int chatType)
    : View(frame)
    , m_type(chatType)
{
    setBackgroundColor(LQColor::colorWithHex(QStringLiteral("e7e8ea")));
    const qreal w = frame.width();
    const qreal h = frame.height();
    const qreal half = h / 2;
    m_textRow = chatType == BarChat
        ? LQChatTextView::chatTextViewForBarChatWithFrame(QRectF(0, 0, w, half))
        : LQChatTextView::chatTextViewForSingleChatWithFrame(QRectF(0, 0, w, half));
    m_textRow->delegate = this;
    // The tool row starts 4 above the middle, over the text row's lower edge: in a bar 100 high
    // the text row takes 0 to 50 and the tool row 46 to 96.
    const QRectF toolFrame(0, half - 4, w, h - half);
    m_toolRow = chatType == BarChat ? LQChatToolView::chatToolViewForBarChatWithFrame(toolFrame)
                                    : LQChatToolView::chatToolViewForSingleChatWithFrame(toolFrame);
    addSubview(m_textRow);
    addSubview(m_toolRow);
    const auto alive = m_guard.token();
    m_toolRow->clickAction = [this, alive](int toolType) {
        if (alive)
            onChooseToolType(toolType);
    };
    m_tipView = LQInputTipView::tipViewWithFrame(
        QRectF(0, 0, ui::Screen::main().bounds().width(), kTipHeight), {}, {}, {});
    // Only a keyboard for this bar's own fields moves the bar and the list: one
    // that a screen over the chat raises (a sheet's text field) leaves them be.
    m_keyboard = ui::Keyboard::shared().observe([this](const ui::KeyboardNotification &n) {
        // Showing is judged by focus but hiding by m_raised, because the field may already have
        // given up the focus when the hide arrives. A hide without an earlier accepted show is
        // ignored.
        if (n.name == ui::KeyboardNotification::Name::WillShow && holdsFirstResponder())
            keyboardShow(n.endFrame.height());
        else if (n.name == ui::KeyboardNotification::Name::WillHide && m_raised)
            keyboardHide();
    });
}

LQChatInputView::~LQChatInputView()
{
    // Both views are held by shared pointers and may outlive the bar, so they must not keep a raw
    // pointer to it.
    m_textRow->delegate = nullptr;
    if (m_voiceView)
        m_voiceView->delegate = nullptr;
}

std::shared_ptr<LQChatInputView> LQChatInputView::chatInputViewWithFrame(
    const QRectF &frame, int chatType)
{
    return std::make_shared<LQChatInputView>(frame, chatType);
}

void LQChatInputView::layoutSubviews()
{
    View::layoutSubviews();
    m_toolRow->appearWithAnimation();
}

void LQChatInputView::endEditing()
{
    ui::TextInput::endEditing(*this, true);
}

void LQChatInputView::onChooseToolType(int toolType)
{
    // Leaving the voice tool in mid-recording drops the take. The delegate is cleared before the
    // bar lets go of the view, as the text row may still hold it as its panel.
    if (m_voiceView && toolType != LQChatToolView::Voice && m_voiceView->isRecording()) {
        m_voiceView->cancleRecording();
        m_voiceView->delegate = nullptr;
        m_voiceView.reset();
    }
    std::shared_ptr<ui::View> panel;
    const auto alive = m_guard.token();
    switch (toolType) {
    case LQChatToolView::Voice:
        m_voiceView = std::make_shared<LQChatVoiceView>(
            QRectF(0, 0, ui::Screen::main().bounds().width(), kPanelHeight));
        m_voiceView->delegate = this;
        panel = m_voiceView;
        break;
    case LQChatToolView::Camera:
    case LQChatToolView::Emotion:
        if (panelFactory)
            panel = panelFactory(*this, { .toolType = toolType, .controller = controller });
        if (toolType == LQChatToolView::Emotion)
            m_textRow->showSendBtn();
        break;
    case LQChatToolView::RedPacket:
        endEditing();
        m_toolRow->resetAllButtons();
        if (delegate)
            delegate->inputViewDidSelectRedPacket(*this);
        return;
    case LQChatToolView::Gift:
        endEditing();
        // A host that answers true shows its own gift panel. With false, or without a delegate,
        // the switch ends with a null panel and showPanel() still gives the hidden field the
        // focus.
        if (delegate && delegate->inputViewDidSelectGift(*this))
            return;
        break;
    case LQChatToolView::At:
        endEditing();
        if (delegate)
            delegate->inputViewDidSelectMention(*this);
        return;
    case LQChatToolView::Live:
        endEditing();
        if (delegate)
            delegate->inputViewDidClickLive(*this);
        return;
    default:
        break;
    }
    if (alive)
        showPanel(std::move(panel));
}

// Moves the focus from the visible field to the hidden one. The panel is bound before the hidden
// field gets the focus, so that it is in place when the focus brings up that field's input.
void LQChatInputView::showPanel(std::shared_ptr<ui::View> panel)
{
    m_textRow->textView().resignFirstResponder();
    m_textRow->bindKeyboard(std::move(panel));
    m_textRow->hiddenTextView().becomeFirstResponder();
}

void LQChatInputView::showPhotoViewWithSelectedArr(
    const QStringList &selected, const LQChatInputViewDelegate::ImageDict &imageDict)
{
    std::shared_ptr<ui::View> panel;
    if (panelFactory)
        panel = panelFactory(*this,
            { .toolType = LQChatToolView::Camera,
                .controller = controller,
                .selectedImages = selected,
                .imageDict = imageDict });
    showPanel(std::move(panel));
}

void LQChatInputView::photoViewDidSend(
    const QStringList &selected, const LQChatInputViewDelegate::ImageDict &imageDict)
{
    m_toolRow->resetAllButtons();
    endEditing();
    if (delegate)
        delegate->didSendImages(*this, selected, imageDict);
}

void LQChatInputView::photoViewPushForward()
{
    m_toolRow->resetAllButtons();
    endEditing();
}

void LQChatInputView::emotionViewDidSelect(const std::shared_ptr<LQExpressionDataModel> &model)
{
    if (!model || model->reskey.isEmpty())
        return;
    // Unlike photoViewDidSend() this does not end editing, so several emotions can be sent in a
    // row.
    if (delegate)
        delegate->didSendEmotion(*this, model);
}

void LQChatInputView::becomeInputViewFirstResponder()
{
    m_textRow->textView().becomeFirstResponder();
}

void LQChatInputView::resignInputViewFirstResponder()
{
    m_textRow->textView().resignFirstResponder();
}

// --- Keyboard ---------------------------------------------------------------

void LQChatInputView::moveTo(qreal y)
{
    const QRectF target(0, y, width(), height());
    ui::ViewAnimation::animate(kKeyboardSec, [this, target] { setFrame(target); });
}

bool LQChatInputView::holdsFirstResponder() const
{
    // The cast yields null both when nothing has the focus and when the responder is not a view;
    // either way the keyboard is not this bar's.
    const auto *field = dynamic_cast<const ui::View *>(ui::Responder::firstResponder());
    return field && field->isDescendantOf(this);
}

void LQChatInputView::keyboardShow(qreal height)
{
    m_raised = true;
    // Only a recording is cancelled: nothing else runs in a panel that waits.
    if (m_voiceView && m_voiceView->isRecording())
        m_voiceView->cancleRecording();
    m_keyboardHeight = height;
    // On a screen 667 high, with a keyboard of 216 and a bar of 100, y is 667 - 216 - 100 - 64 =
    // 287. Taking off kNavigationHeight means that y counts from 64 below the screen's top.
    moveTo(ui::Screen::main().bounds().height() - m_keyboardHeight - this->height()
        - kNavigationHeight);
    if (keyboardDidShow)
        keyboardDidShow(m_keyboardHeight);
}

void LQChatInputView::keyboardHide()
{
    // Cleared first, so a second hide is ignored until the next show. The bar returns to the
    // bottom (667 - 100 - 64 = 503 with the same sizes), while m_keyboardHeight keeps the last
    // height.
    m_raised = false;
    m_toolRow->resetAllButtons();
    moveTo(ui::Screen::main().bounds().height() - height() - kNavigationHeight);
    if (keyboardDidHide)
        keyboardDidHide();
}

// --- The text row and the voice panel ----------------------------------------

void LQChatInputView::chatTextViewDidBeginEditing(LQChatTextView &, bool isHiddenTextView)
{
    // Focus in the visible field means typing, so the tool buttons go back. The hidden field gets
    // the focus for a panel, whose button must stay as it is.
    if (!isHiddenTextView)
        m_toolRow->resetAllButtons();
}

void LQChatInputView::chatTextViewDidEndEditing(LQChatTextView &, bool isHiddenTextView)
{
    if (isHiddenTextView)
        m_toolRow->resetAllButtons();
}

void LQChatInputView::hiddenTextViewDidEndEditing(LQTextView &)
{
    m_toolRow->resetAllButtons();
}

bool LQChatInputView::didClickSendWithMessage(LQChatTextView &, const QString &message)
{
    // Only the test uses the trimmed copy: "  hi " is sent with its spaces.
    if (trimmedSpacesAndTabs(message).isEmpty()) {
        LQDialogView::showDialog(QStringLiteral("不能发送空白消息"));
        return true;
    }
    if (delegate)
        delegate->didSendMessage(*this, message);
    return true;
}

void LQChatInputView::chatTextViewAtUser(LQChatTextView &row)
{
    if (delegate)
        delegate->willAtSomeone(*this, row.textView().text());
}

bool LQChatInputView::isAtUser(LQChatTextView &, const QString &word)
{
    return delegate && delegate->isAtNickname(*this, word);
}

void LQChatInputView::sendVoiceData(
    LQChatVoiceView &, const QByteArray &data, const QString &length, const QString &voicePath)
{
    if (data.isEmpty()) {
        LQLog(QStringLiteral("---> 录音数据为空 发送失败"));
        return;
    }
    if (delegate)
        delegate->sendVoiceData(*this, data, length, voicePath);
}

// --- Tips ---------------------------------------------------------------------

void LQChatInputView::showPassowrdTipViewWithPassword(const QString &password)
{
    LQChatInputTipView &tip = LQChatInputTipView::shareTipView();
    // The shared tip works as a toggle: a call while it is up only clears its flag, and the new
    // password is not shown.
    if (tip.isShow()) {
        tip.setIsShow(false);
        return;
    }
    LQChatInputTipView::showTipViewWithTitle(QStringLiteral("请点击输入口令领取红包："), password,
        QRectF(10, y() - kPasswordTipHeight + kNavigationHeight, 0.6 * width(), kPasswordTipHeight),
        &m_textRow->textView());
}

void LQChatInputView::showTipViewWithFace(
    const QString &face, const QString &name, const QString &content)
{
    if (face.isEmpty() || name.isEmpty() || content.isEmpty()) {
        LQLog(QStringLiteral("--->显示 inputTipView 失败，数据为空"));
        return;
    }
    const QVariantMap tip { { "face", face }, { "name", name }, { "content", content } };
    if (m_isTipShow) {
        // With kTipQueueLimit tips waiting, the oldest makes room for the new one.
        if (int(m_tipArr.size()) >= kTipQueueLimit)
            m_tipArr.pop_front();
        m_tipArr.push_back(tip);
        return;
    }
    showTipViewWithDict(tip);
}

// One tip lasts four seconds in three chained animations: one second up, two of hold, one back
// down. The strip is inserted at index 0, behind the rows, so it rises from behind the bar's top
// edge.
void LQChatInputView::showTipViewWithDict(const QVariantMap &tip)
{
    m_isTipShow = true;
    m_tipView->setY(0);
    m_tipView->setupName(tip.value("name").toString(), tip.value("face").toString(),
        tip.value("content").toString());
    insertSubview(m_tipView, 0);
    m_tipView->setAlpha(0);
    const auto alive = m_guard.token();
    LQInputTipView *strip = m_tipView.get();
    const qreal h = strip->height();
    ui::ViewAnimation::animate(
        kTipSlideSec, [strip, h] { strip->setAlpha(1), strip->setY(-h); },
        [this, alive, strip, h](bool) {
            if (!alive)
                return;
            // The hold is itself an animation that moves the strip by just 0.1: from -30 to -29.9
            // for a strip 30 high.
            ui::ViewAnimation::animate(
                kTipHoldSec, [strip, h] { strip->setY(kTipHoldNudge - h); },
                [this, alive, strip](bool) {
                    if (!alive)
                        return;
                    ui::ViewAnimation::animate(
                        kTipSlideSec, [strip] { strip->setY(0), strip->setAlpha(0); },
                        [this, alive](bool) {
                            if (alive)
                                tipDidEnd();
                        });
                });
        });
}

void LQChatInputView::tipDidEnd()
{
    m_tipView->removeFromSuperview();
    m_isTipShow = false;
    if (m_tipArr.empty())
        return;
    // The newest waiting tip goes next: if B and C arrive during A, the order is A, C, B. The copy
    // is needed because pop_back() destroys the element.
    const QVariantMap newest = m_tipArr.back();
    m_tipArr.pop_back();
    showTipViewWithDict(newest);
}

void LQChatInputView::setIsAllowToSend(bool allow)
{
    // m_banView is the state itself, as isAllowToSend() only asks whether it exists. So allowing
    // must reset the pointer as well as take the view off the bar, and a repeated ban returns
    // early instead of stacking a second, darker layer.
    if (allow) {
        if (m_banView)
            m_banView->removeFromSuperview();
        m_banView.reset();
        return;
    }
    if (m_banView)
        return;
    m_banView = std::make_shared<ui::View>(bounds());
    m_banView->setBackgroundColor(QColor::fromRgbF(0, 0, 0, kBanAlpha));
    m_banView->setUserInteractionEnabled(false);
    addSubview(m_banView);
}
