/*
 * Turns tool taps into input modes by giving keyboard focus to one of two text views: the text
 * bar's field for typing and emotions, or the hidden one for the photo panel. The keyboard's show
 * notice then lifts the whole area, and its hide notice lowers it, brings the tools back and
 * clears the current mode. What the bar and the panel produce comes in through their delegate
 * calls and goes on to this view's own delegate. The tool, share and ban timer callbacks test a
 * guard token before they touch the view.
 */
#include "LQRoomChatInputView.h"

#include "Keyboard.h"
#include "LQChatInputTipView.h"
#include "LQDialogView.h"
#include "LQTextView.h"
#include "Log.h"
#include "Screen.h"
#include "TextView.h"
#include "ViewAnimation.h"
#include "ViewController.h"

namespace
{

constexpr qreal kRoomInputTipLeft = 10;
constexpr qreal kRoomInputTipWidthShare = 0.6;

// Only spaces and tabs count as blank: a line break is a message.
bool roomInputIsBlank(const QString &message)
{
    // An empty message counts as blank too, since all_of is true for an empty range.
    return std::all_of(message.begin(), message.end(),
        [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
}

} // namespace

LQRoomChatInputView::LQRoomChatInputView(const QRectF &frame)
    : View(frame)
{
    const qreal w = frame.width();
    const qreal h = frame.height();
    m_chatToolView = std::make_shared<LQRoomChatToolView>(
        QRectF(0, h - LQRoomChatToolView::kHeight, w, LQRoomChatToolView::kHeight));
    const auto alive = m_guard.token();
    m_chatToolView->clickHandler = [this, alive](int type) {
        if (alive)
            onClickTool(type);
    };
    addSubview(m_chatToolView);

    // Has no size: it is there to take focus, so that its input view comes up where the keys
    // would.
    m_hiddenTextView = std::make_shared<ui::TextView>(QRectF());
    addSubview(m_hiddenTextView);

    // Starts transparent just below the bottom edge, from where showTextInputViewWithState slides
    // it up. keyboardWillHide only fades it and leaves its position alone.
    m_chatTextView = std::make_shared<LQRoomChatTextView>(
        QRectF(0, h, ui::Screen::main().bounds().width(), LQRoomChatTextView::kHeight),
        LQRoomChatTextView::Keyboard);
    m_chatTextView->setAlpha(0);
    m_chatTextView->delegate = this;
    addSubview(m_chatTextView);

    m_keyboard = ui::Keyboard::shared().observe([this](const ui::KeyboardNotification &n) {
        if (n.name == ui::KeyboardNotification::Name::WillShow)
            keyboardWillShow(n.endFrame.height());
        else if (n.name == ui::KeyboardNotification::Name::WillHide)
            keyboardWillHide();
    });
}

LQRoomChatInputView::~LQRoomChatInputView()
{
    // Both children are shared and may outlive this view, so their raw pointers back to it are
    // cleared.
    m_chatTextView->delegate = nullptr;
    if (m_photoView)
        m_photoView->setDelegate(nullptr);
}

std::shared_ptr<ui::ViewController> LQRoomChatInputView::owningScreen() const
{
    auto *screen = owningController<ui::ViewController>();
    return screen ? screen->shared_from_this() : nullptr;
}

void LQRoomChatInputView::endEditing()
{
    ui::TextInput::endEditing(*this, true);
}

// --- Modes ---------------------------------------------------------------------

void LQRoomChatInputView::showTextInputViewWithState(int state)
{
    if (View *parent = superview())
        parent->bringSubviewToFront(this);
    // The input view is chosen before the field takes focus, so the keyboard comes up in the right
    // form at once.
    m_chatTextView->setupWithState(state, false);
    m_chatTextView->textView().becomeFirstResponder();
    const qreal top = height() - kTextBarGap - m_chatTextView->height();
    LQRoomChatTextView *bar = m_chatTextView.get();
    LQRoomChatToolView *tools = m_chatToolView.get();
    ui::ViewAnimation::animate(kOpenSec, [bar, tools, top] {
        bar->setAlpha(1);
        tools->setAlpha(0);
        bar->setY(top);
    });
}

void LQRoomChatInputView::openPhotoPanel(std::shared_ptr<LQChatPhotoView> panel)
{
    // A replaced panel must stop reporting here, or a late pick from it would be sent as if from
    // the new one.
    if (m_photoView)
        m_photoView->setDelegate(nullptr);
    m_photoView = std::move(panel);
    m_photoView->setDelegate(this);
    bindKeyboard(m_photoView);
    m_hiddenTextView->becomeFirstResponder();
}

void LQRoomChatInputView::showPhotoViewWithSelectedArr(
    const QStringList &selected, const QHash<QString, QImage> &imageDict)
{
    auto panel = std::make_shared<LQChatPhotoView>(
        QRectF(0, 0, ui::Screen::main().bounds().width(), kPanelHeight));
    panel->setController(controller.lock());
    panel->setSelection({ selected, imageDict });
    m_chatTextView->textView().resignFirstResponder();
    openPhotoPanel(std::move(panel));
}

void LQRoomChatInputView::onClickTool(int type)
{
    // A second tap would replace the open panel and lose its selection. The mode returns to 0 when
    // the keyboard hides, which lets the next tap through.
    if (type == LQRoomChatToolView::Photo && m_currentType == LQRoomChatToolView::Photo)
        return;
    m_currentType = type;
    switch (type) {
    case LQRoomChatToolView::Text:
        showTextInputViewWithState(LQRoomChatTextView::Keyboard);
        m_chatTextView->hideSendBtn();
        break;
    case LQRoomChatToolView::Photo: {
        auto panel = std::make_shared<LQChatPhotoView>(
            QRectF(0, 0, ui::Screen::main().bounds().width(), kPanelHeight));
        panel->setController(owningScreen());
        m_chatToolView->setBtnOfType(LQRoomChatToolView::Photo, true);
        openPhotoPanel(std::move(panel));
        break;
    }
    case LQRoomChatToolView::Emotion:
        showTextInputViewWithState(LQRoomChatTextView::EmotionPanel);
        m_chatTextView->showSendBtn();
        break;
    case LQRoomChatToolView::Share: {
        if (!showShareSheet) {
            LQLog(QStringLiteral("房间分享面板尚未接入"));
            break;
        }
        const auto alive = m_guard.token();
        showShareSheet([this, alive](int platform) {
            if (alive && delegate)
                delegate->shareWithType(*this, platform);
        });
        break;
    }
    case LQRoomChatToolView::RedPacket:
        endEditing();
        if (delegate)
            delegate->inputViewDidSelectRedPacket(*this);
        break;
    case LQRoomChatToolView::Gift:
        m_chatToolView->resetAllBtn();
        endEditing();
        if (delegate)
            delegate->inputViewDidSelectGift(*this);
        break;
    default:
        break;
    }
}

// --- Keyboard --------------------------------------------------------------------

void LQRoomChatInputView::keyboardWillShow(qreal keyboardHeight)
{
    // Worked out from the screen height, so the parent is expected to start at the top of the
    // screen: 812 with a keyboard of 300 and an area of 50 gives y = 812 - 300 - 50 = 462.
    const QRectF target(
        0, ui::Screen::main().bounds().height() - keyboardHeight - height(), width(), height());
    ui::ViewAnimation::animate(kRiseSec, [this, target] { setFrame(target); });
    // Kept after the keyboard hides: the password tip uses the last known height to foresee the
    // next rise.
    m_keyboardHeight = keyboardHeight;
    if (keyboardDidShow)
        keyboardDidShow(m_keyboardHeight);
}

void LQRoomChatInputView::keyboardWillHide()
{
    m_chatToolView->resetAllBtn();
    const QRectF target(0, ui::Screen::main().bounds().height() - height(), width(), height());
    LQRoomChatTextView *bar = m_chatTextView.get();
    LQRoomChatToolView *tools = m_chatToolView.get();
    ui::ViewAnimation::animate(kFallSec, [this, bar, tools, target] {
        bar->setAlpha(0);
        tools->setAlpha(1);
        setFrame(target);
    });
    m_currentType = 0;
    if (keyboardDidHide)
        keyboardDidHide();
}

// --- The text bar and the photo panel ----------------------------------------------

bool LQRoomChatInputView::didClickSendWithMessage(LQRoomChatTextView &, const QString &message)
{
    if (roomInputIsBlank(message))
        LQDialogView::showDialog(kBlankMessageToast);
    else if (delegate)
        delegate->didSendMessage(*this, message);
    // True for blank text as well, so the bar empties itself after the toast too.
    return true;
}

void LQRoomChatInputView::chatTextViewAtUser(LQRoomChatTextView &bar)
{
    // The bar calls this before the "@" is inserted, so the text passed on is still empty.
    if (delegate)
        delegate->willAtSomeone(*this, bar.textView().text());
}

bool LQRoomChatInputView::isAtUser(LQRoomChatTextView &, const QString &word)
{
    return delegate && delegate->isAtNickname(*this, word);
}

void LQRoomChatInputView::photoView(LQChatPhotoView &, ui::Button *, const QStringList &selected,
    const QHash<QString, QImage> &imageDict)
{
    m_chatToolView->resetAllBtn();
    endEditing();
    if (delegate)
        delegate->didSendImages(*this, selected, imageDict);
}

void LQRoomChatInputView::photoViewPushForward(LQChatPhotoView &)
{
    m_chatToolView->resetAllBtn();
    endEditing();
}

// --- Password tip and ban -------------------------------------------------------------

void LQRoomChatInputView::showPassowrdTipViewWithPassword(
    const QString &password, std::function<void()> clickBlock)
{
    LQChatInputTipView &tip = LQChatInputTipView::shareTipView();
    // Works as a toggle: with a tip already up, the call only hides it, and the new password and
    // block go unused.
    if (tip.isShow()) {
        tip.setIsShow(false);
        return;
    }
    const qreal top = y();
    const qreal screenHeight = ui::Screen::main().bounds().height();
    // The field has the keyboard but the area has not moved up yet: place
    // the tip where it will be.
    const bool rising
        = m_chatTextView->textView().isFirstResponder() && top >= screenHeight - height();
    // On a screen of 812 an area of 50 rests at 762; with a keyboard of 300 the tip goes to 762 -
    // 80 - 300 = 382 and ends at 462, where the area will rise to. Otherwise it sits right above
    // the current top.
    const qreal tipY = top - kPasswordTipHeight - (rising ? m_keyboardHeight : 0);
    LQChatInputTipView::showSendTipViewWithTitle(kPasswordTipTitle, password,
        QRectF(kRoomInputTipLeft, tipY, kRoomInputTipWidthShare * width(), kPasswordTipHeight),
        std::move(clickBlock));
}

void LQRoomChatInputView::setIsBanned(bool banned)
{
    // Does not touch the ban timer: a ban set here has no end of its own, and a timer already
    // running can still lift it.
    m_isBanned = banned;
    if (banned)
        m_chatToolView->setBanned();
    else
        m_chatToolView->cancleBanned();
}

void LQRoomChatInputView::setupIsBanned(bool banned, int seconds)
{
    setIsBanned(banned);
    // The old timer goes first in both cases, so an earlier, shorter ban can't end a later one.
    m_banTimer.cancel();
    if (!banned)
        return;
    const auto alive = m_guard.token();
    // Widened before the multiplication: more than 2,147,483 seconds would overflow an int once
    // turned into milliseconds.
    m_banTimer = platform::RunLoop::main().after(qint64(seconds) * 1000, [this, alive] {
        if (alive)
            setIsBanned(false);
    });
}
