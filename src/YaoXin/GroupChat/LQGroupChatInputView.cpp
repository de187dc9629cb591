/*
 * Stacks a text area over a tool bar and moves the pair with the keyboard. A tapped tool usually
 * ends in showPanel, which hands a photo or emotion panel to the text area and gives focus to its
 * hidden text view; the red packet presents a screen instead when a controller is alive. Keyboard
 * notices then slide the whole view, measured from the resting y in m_originY. Closing the
 * full-image view rebuilds the photo panel with the selection it carried. Muting disables the
 * tools and the text area and ends editing.
 */
#include "LQGroupChatInputView.h"

#include "Button.h"
#include "Keyboard.h"
#include "LQChatEmotionView.h"
#include "LQColor.h"
#include "LQGroupChatInputTextView.h"
#include "LQGroupChatInputToolView.h"
#include "LQPhotoSelection.h"
#include "LQRouter.h"
#include "LQTextView.h"
#include "Screen.h"
#include "TextInput.h"
#include "ViewAnimation.h"

namespace
{
constexpr qreal kGroupTextSpringSec = 0.35;
constexpr qreal kGroupTextSpringDamping = 0.8;
constexpr qreal kGroupTextSpringVelocity = 0.8;
constexpr qreal kGroupTextSeedSide = 10;
// The send screen's kind for a group's packets.
constexpr int kGroupRedPacket = 1;

qreal groupInputScreenWidth()
{
    return ui::Screen::main().bounds().width();
}
} // namespace

LQGroupChatInputView::LQGroupChatInputView(const QRectF &frame)
    : ui::View(frame)
{
    // The child views must exist before setIsEnable below, which dereferences both of them.
    initUI();
    registerNotification();
    // The resting y is taken once, from the frame given here; the keyboard handlers move the view
    // but leave this value alone.
    m_originY = frame.y();
    setIsEnable(true);
}

LQGroupChatInputView::~LQGroupChatInputView() = default;

void LQGroupChatInputView::initUI()
{
    setBackgroundColor(LQColor::colorWithHex(QStringLiteral("e7e8ea")));
    initToolView();
    initTextView();
}

void LQGroupChatInputView::initToolView()
{
    // The bar takes the lower half and the text area the upper: at a height of 100, the bar starts
    // at y 50 and is 50 high.
    m_chatToolView = LQGroupChatInputToolView::groupChatInputToolViewWithFrame(
        { 0, height() / 2, width(), height() / 2 });
    // The bar lives inside this view.
    m_chatToolView->toolClickHandler = [this](int type) { onClickToolWithType(type); };
    addSubview(m_chatToolView);
}

void LQGroupChatInputView::initTextView()
{
    m_chatTextView
        = std::make_shared<LQGroupChatInputTextView>(QRectF(0, 0, width(), height() / 2));
    addSubview(m_chatTextView);
}

void LQGroupChatInputView::registerNotification()
{
    // The callback holds a bare this, so the subscription kept in m_keyboard must not outlive the
    // view.
    m_keyboard = ui::Keyboard::shared().observe([this](const ui::KeyboardNotification &note) {
        if (note.name == ui::KeyboardNotification::Name::WillShow)
            recieveKeyboardWillShowNotification(note.endFrame.height());
        else if (note.name == ui::KeyboardNotification::Name::WillHide)
            recieveKeyboardWillHideNotification();
    });
    m_observer.observe(LQPhotoSelection::kDismissNotification, [this](const LQNotification &note) {
        recieveDismissFromFullImageViewNotification(
            LQPhotoSelection::fromNotificationObject(note.object));
    });
}

void LQGroupChatInputView::recieveKeyboardWillShowNotification(qreal keyboardHeight)
{
    // Measured from m_originY rather than the current y, so repeated notices don't add up. With a
    // resting y of 503, a 216-point keyboard puts the view at 287, and a change to 253 points puts
    // it at 250, not at 287 - 253 = 34.
    const QRectF target(x(), m_originY - keyboardHeight, width(), height());
    ui::ViewAnimation::animate(kKeyboardSec, [this, target] { setFrame(target); });
}

void LQGroupChatInputView::recieveKeyboardWillHideNotification()
{
    const QRectF target(x(), m_originY, width(), height());
    ui::ViewAnimation::animate(kKeyboardSec, [this, target] { setFrame(target); });
}

std::shared_ptr<LQChatPhotoView> LQGroupChatInputView::makePhotoView()
{
    auto photos
        = std::make_shared<LQChatPhotoView>(QRectF(0, 0, groupInputScreenWidth(), kPanelHeight));
    // Through the delegate the panel reports back to photoView and photoViewPushForward, which
    // reset the tools and end editing. The controller passed next is null once the screen is gone
    // or was never set.
    photos->setDelegate(this);
    photos->setController(viewController.lock());
    return photos;
}

void LQGroupChatInputView::recieveDismissFromFullImageViewNotification(
    const LQPhotoSelection &selection)
{
    // A new panel is built on each return, so the selection has to be set on it before it is
    // shown.
    auto photos = makePhotoView();
    photos->setSelection(selection);
    showPanel(photos);
}

void LQGroupChatInputView::onClickToolWithType(int type)
{
    std::shared_ptr<ui::View> panel;
    switch (type) {
    case LQGroupChatInputToolView::Photo:
        panel = makePhotoView();
        break;
    case LQGroupChatInputToolView::Emotion: {
        auto emotions = std::make_shared<LQChatEmotionView>(
            QRectF(0, 0, groupInputScreenWidth(), kPanelHeight));
        // Held weakly, so the emotion panel doesn't keep the text area alive; a pick made after
        // the area is gone is dropped.
        std::weak_ptr<ui::View> text = m_chatTextView;
        emotions->setEmotionSelectHandler(
            [text](const std::shared_ptr<LQExpressionDataModel> &model) {
                if (auto area = std::static_pointer_cast<LQGroupChatInputTextView>(text.lock()))
                    area->addEmotionWithModel(model);
            });
        panel = emotions;
        break;
    }
    case LQGroupChatInputToolView::RedPacket: {
        // The group's packets go nowhere: the group has no service to send to.
        std::weak_ptr<ui::View> weakSelf = weak_from_this();
        // The red-packet screen may close after this view has gone, so the callback locks a weak
        // reference before it touches the tool bar.
        const auto didDismiss = [weakSelf] {
            if (auto self = std::static_pointer_cast<LQGroupChatInputView>(weakSelf.lock()))
                self->m_chatToolView->resetAllToolButton();
        };
        if (auto controller = viewController.lock()) {
            // Returning here skips showPanel, so the bound panel and the focus stay as they were.
            // Without a live controller the case breaks out with a null panel instead.
            LQRouter::presentSendRedPacket(*controller, kGroupRedPacket, {}, didDismiss);
            return;
        }
        break;
    }
    // Live and unknown types leave the panel null, and showPanel then binds null, which stands for
    // the ordinary keys.
    default:
        break;
    }
    showPanel(std::move(panel));
}

void LQGroupChatInputView::showPanel(std::shared_ptr<ui::View> panel)
{
    // The member takes its copy first because the move below empties the parameter. The visible
    // text view gives up focus, the panel is bound, and only then does the hidden text view take
    // focus, so the panel is in place when input starts.
    m_boundPanel = panel;
    m_chatTextView->textView().resignFirstResponder();
    m_chatTextView->bindKeyboardView(std::move(panel));
    m_chatTextView->hiddenTextView().becomeFirstResponder();
}

void LQGroupChatInputView::endEditing()
{
    ui::TextInput::endEditing(*this, true);
}

void LQGroupChatInputView::photoViewPushForward(LQChatPhotoView &)
{
    m_chatToolView->resetAllToolButton();
    endEditing();
}

void LQGroupChatInputView::photoView(
    LQChatPhotoView &, ui::Button *, const QStringList &, const QHash<QString, QImage> &)
{
    // The group has nowhere to send photos: the panel only goes down.
    m_chatToolView->resetAllToolButton();
    endEditing();
}

void LQGroupChatInputView::setIsEnable(bool enable)
{
    setupInputViewEnable(enable);
}

void LQGroupChatInputView::setupInputViewEnable(bool enable)
{
    // There is no early return for an unchanged state: the constructor passes true while
    // m_isEnable is already true, and the children still need setting up. Only muting ends
    // editing, so that keys or a panel already up go down with it.
    m_chatToolView->setAllButtonEnable(enable);
    if (enable) {
        m_chatTextView->textView().setPlaceholder({});
        m_chatTextView->setUserInteractionEnabled(true);
    } else {
        m_chatTextView->textView().setPlaceholder(kMutedPlaceholder);
        m_chatTextView->setUserInteractionEnabled(false);
        endEditing();
    }
    m_isEnable = enable;
}

void LQGroupChatInputView::layoutSubviews()
{
    ui::View::layoutSubviews();
    // Once per size: the text area's own spring lays this view out again,
    // and re-starting the entrance then would keep the tools off the bar.
    if (m_entranceSize == size())
        return;
    // Stored before the animation starts, so a layout caused by the spring finds an equal size and
    // returns. A default QSizeF is -1 by -1, so the first layout at a real size always gets
    // through.
    m_entranceSize = size();
    m_chatToolView->appearWithAnimation();
    const QRectF home(0, 0, width(), height() / 2);
    LQGroupChatInputTextView *text = m_chatTextView.get();
    // The entrance runs from a small square at the lower left to the upper half. At 375 by 100 it
    // starts as (0, 50, 10, 10) and ends as (0, 0, 375, 50).
    text->setFrame({ 0, height() / 2, kGroupTextSeedSide, kGroupTextSeedSide });
    ui::ViewAnimation::animateWithSpring(kGroupTextSpringSec, 0, kGroupTextSpringDamping,
        kGroupTextSpringVelocity, ui::ViewAnimation::LayoutSubviews,
        [text, home] { text->setFrame(home); });
}
