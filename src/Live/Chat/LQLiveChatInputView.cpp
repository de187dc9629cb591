/*
 * Lays out the row of chat tools and routes what they do to the delegate. Chat type and live type
 * choose the tools, and a change of either rebuilds the row. The text field and the camera menu
 * are placed in the superview, not in this view, so this view can fade out while the user types.
 * Keyboard notices drive the field's place and the fade, and m_isSubBtnShow makes the camera tool
 * open or close its menu.
 */
#include "LQLiveChatInputView.h"

#include "AnimationGroup.h"
#include "BasicAnimation.h"
#include "ImageView.h"
#include "KeyframeAnimation.h"
#include "LQButton.h"
#include "LQThemeImageCenter.h"
#include "LayerAnimator.h"
#include "Log.h"
#include "Screen.h"
#include "ViewAnimation.h"

namespace
{
constexpr qreal kToolSide = 40;
constexpr qreal kToolTopFromBottom = 53;
constexpr qreal kLeftStart = 18;
constexpr qreal kToolStep = 58;
constexpr qreal kBounceSec = 1.0;
constexpr qreal kMenuSec = 0.15;
constexpr qreal kKeyboardSec = 0.25;
const QSizeF kMenuSize(80, 90);
constexpr qreal kMenuOffsetX = 5;
constexpr qreal kMenuGap = 5;

std::shared_ptr<ui::KeyframeAnimation> keyframes(
    const QString &keyPath, std::vector<ui::AnimationValue> values, qreal durationSec)
{
    auto animation = std::make_shared<ui::KeyframeAnimation>(keyPath);
    animation->values = std::move(values);
    animation->durationSec = durationSec;
    return animation;
}

std::vector<ui::AnimationValue> scales(std::initializer_list<qreal> values)
{
    return { values.begin(), values.end() };
}
} // namespace

LQLiveChatInputView::LQLiveChatInputView(const QRectF &frame, int chatType)
    : View(frame)
    , m_chatType(chatType)
{
    const qreal screenWidth = ui::Screen::main().bounds().width();
    m_chatTextView
        = std::make_shared<LQLiveChatInputTextView>(QRectF(0, 0, screenWidth, kFieldHeight), true);
    m_chatTextView->delegate = this;
    // Another type is only logged; buildLayout then returns early and the row stays empty.
    if (chatType != 0 && chatType != 1)
        LQLog(QStringLiteral("%1:搭建 UI 错误，type 出错").arg(quintptr(this), 0, 16));
    buildLayout();
    // Observed last, because keyboardChanged uses the text field without checking that it exists.
    m_keyboard = ui::Keyboard::shared().observe(
        [this](const ui::KeyboardNotification &n) { keyboardChanged(n); });
}

LQLiveChatInputView::~LQLiveChatInputView()
{
    // The field may still sit in the superview after this view is gone, so it must not keep a
    // pointer here. The menu sits there too and has to be taken out by hand.
    m_chatTextView->delegate = nullptr;
    if (m_menuView)
        m_menuView->removeFromSuperview();
}

ui::Image LQLiveChatInputView::imageForToolBtnType(int type, bool isSelect)
{
    LQThemeImageCenter &center = LQThemeImageCenter::sharedCenter();
    switch (type) {
    case Message:
        return isSelect ? center.liveMessageImage_highlight() : center.liveMessageImage_normal();
    case Share:
        return isSelect ? center.liveShareImage_highlight() : center.liveShareImage_normal();
    // The gift tool's own pictures come with the gift panel.
    case Gift:
        // The same picture serves both states, so the gift tool does not change when pressed.
        return ui::Image::named(QStringLiteral("live_chat_icon_gift_1"));
    case Camera:
        return isSelect ? center.liveCameraImage_highlight() : center.liveCameraImage_normal();
    default:
        return {};
    }
}

void LQLiveChatInputView::setChatType(int chatType)
{
    // An unchanged value keeps the present buttons instead of building them anew.
    if (chatType == m_chatType)
        return;
    m_chatType = chatType;
    removeAllButtons();
    buildLayout();
}

void LQLiveChatInputView::setLiveType(int liveType)
{
    if (liveType == m_liveType)
        return;
    m_liveType = liveType;
    removeAllButtons();
    buildLayout();
}

void LQLiveChatInputView::removeAllButtons()
{
    for (const auto &button : m_rightBtnArr)
        button->removeFromSuperview();
    for (const auto &button : m_leftBtnArr)
        button->removeFromSuperview();
    // The arrays own the buttons as well, so they are emptied too; otherwise the next buildLayout
    // would append to the old ones.
    m_rightBtnArr.clear();
    m_leftBtnArr.clear();
}

void LQLiveChatInputView::buildLayout()
{
    if (m_chatType != 0 && m_chatType != 1)
        return;
    const bool family = m_liveType == 1;
    // Chat type 0 gets the camera and 1 the gift tool; a family room drops sharing and keeps just
    // this one on the right.
    const int roleTool = m_chatType == 0 ? Camera : Gift;
    const std::vector<int> left { Message };
    const std::vector<int> right
        = family ? std::vector<int> { roleTool } : std::vector<int> { Share, roleTool };
    const qreal top = height() - kToolTopFromBottom;
    for (size_t i = 0; i < left.size(); ++i) {
        auto button = makeToolButton(left[i]);
        button->setFrame(QRectF(kLeftStart + qreal(i) * kToolStep, top, kToolSide, kToolSide));
        m_leftBtnArr.push_back(button);
    }
    for (size_t i = 0; i < right.size(); ++i) {
        // Placed from the right edge inwards, so the list is read backwards. With a width of 375
        // the camera or gift tool lands at 375 - 58 = 317 and the share tool at 259. The first
        // ends at 357, which leaves the same 18 as on the left.
        auto button = makeToolButton(right[right.size() - 1 - i]);
        button->setFrame(QRectF(width() - kToolStep * qreal(i + 1), top, kToolSide, kToolSide));
        m_rightBtnArr.push_back(button);
    }
}

std::shared_ptr<ui::Button> LQLiveChatInputView::makeToolButton(int type)
{
    auto button = std::make_shared<LQButton>();
    // The tag is how tapTool knows which tool was hit.
    button->setTag(type);
    button->setImage(imageForToolBtnType(type, false), ui::Control::Normal);
    button->setImage(imageForToolBtnType(type, true), ui::Control::Selected);
    button->setImage(imageForToolBtnType(type, true), ui::Control::Highlighted);
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    button->addTarget(ui::Control::TouchUpInside,
        [this](ui::Control &control) { tapTool(static_cast<ui::Button &>(control)); });
    addSubview(button);
    return button;
}

void LQLiveChatInputView::tapTool(ui::Button &button)
{
    // The swings around full size shrink from 10 to 2.5 percent, and the last value is 1, so the
    // button comes to rest at its own size.
    auto bounce = keyframes(QStringLiteral("transform.scale"),
        scales({ 1.1, 0.9, 1.075, 0.925, 1.05, 0.95, 1.025, 0.975, 1 }), kBounceSec);
    bounce->timingFunction = ui::TimingFunction::named(ui::TimingFunction::Name::EaseOut);
    ui::LayerAnimator::shared().add(button, bounce);
    switch (button.tag()) {
    case Message:
        openTextField();
        break;
    case Share:
        if (!showShareSheet) {
            LQLog(QStringLiteral("房间分享面板尚未接入"));
            break;
        }
        // The sheet may answer after this view is gone, so the weak pointer is checked before this
        // is touched. shared_from_this needs the view to be held by a shared_ptr.
        showShareSheet([weak = std::weak_ptr<View>(shared_from_this()), this](int type) {
            if (weak.lock() && delegate)
                delegate->chatInputView(*this, type);
        });
        break;
    case Gift:
        if (delegate)
            delegate->chatInputViewDidClickGift(*this);
        break;
    case Camera:
        // The flag flips as soon as hiding starts, so a tap during the closing animation opens a
        // new menu.
        m_isSubBtnShow ? hideMenu(button) : showMenu(button);
        break;
    default:
        break;
    }
}

void LQLiveChatInputView::openTextField()
{
    if (!superview())
        return;
    const qreal screenHeight = ui::Screen::main().bounds().height();
    m_chatTextView->setFrame(QRectF(frame().x(), screenHeight - kFieldHeight,
        ui::Screen::main().bounds().width(), kFieldHeight));
    // A sibling rather than a child, as keyboardChanged sets this view's alpha to 0 and would hide
    // the field with it. It goes in before beginEditing, since the keyboard handler places it by
    // its superview.
    superview()->addSubview(m_chatTextView);
    m_chatTextView->beginEditing();
}

void LQLiveChatInputView::keyboardChanged(const ui::KeyboardNotification &n)
{
    using Name = ui::KeyboardNotification::Name;
    // The notice is not tied to this field: any keyboard fades the tools, and the field is moved
    // only if it is in a superview.
    if (n.name == Name::WillShow) {
        m_isEditing = true;
        ui::ViewAnimation::animate(kKeyboardSec, [this] {
            if (View *overlay = m_chatTextView->superview())
                m_chatTextView->setFrame(QRectF(m_chatTextView->frame().x(),
                    overlay->height() - kFieldHeight, m_chatTextView->width(), kFieldHeight));
            setAlpha(0);
        });
        // The field itself stays at the bottom of its superview; the keyboard's height is passed
        // on so that the owner can make room.
        if (keyboardWillShowHandler)
            keyboardWillShowHandler(n.endFrame.height());
    } else if (n.name == Name::WillHide) {
        // The completion may run after this view is gone, so it holds just a weak pointer to the
        // field and not this.
        std::weak_ptr<View> field = m_chatTextView;
        ui::ViewAnimation::animate(
            kKeyboardSec,
            [this] {
                // A top edge at the superview's height puts the field just below the visible part,
                // and the completion then removes it.
                if (View *overlay = m_chatTextView->superview())
                    m_chatTextView->setFrame(QRectF(m_chatTextView->frame().x(), overlay->height(),
                        m_chatTextView->width(), kFieldHeight));
                setAlpha(1);
            },
            [field](bool) {
                if (auto view = field.lock())
                    view->removeFromSuperview();
            });
        if (keyboardWillHideHandler)
            keyboardWillHideHandler();
    } else if (n.name == Name::DidHide) {
        // Editing counts as ended only once the keyboard is fully gone, not when it starts to
        // leave.
        m_isEditing = false;
    }
}

QRectF LQLiveChatInputView::cameraRect(ui::Button &camera) const
{
    // In the superview's coordinates, because that is where the menu is added.
    return camera.convertRectTo(camera.bounds(), superview());
}

void LQLiveChatInputView::showMenu(ui::Button &camera)
{
    if (!superview())
        return;
    const QRectF r = cameraRect(camera);
    // For a camera tool at (317, 600) the panel is at (282, 505), 80 by 90, which ends 5 above the
    // tool. The menu's point then spans 330 to 345, over the tool's middle at 337.
    const QRectF panel(r.x() - kMenuSize.width() / 2 + kMenuOffsetX,
        r.y() - kMenuSize.height() - kMenuGap, kMenuSize.width(), kMenuSize.height());
    std::weak_ptr<View> weak = shared_from_this();
    m_menuView = std::make_shared<LQLiveChatInputMenuView>(panel,
        std::vector<int> {
            LQLiveChatInputMenuView::FlashLight, LQLiveChatInputMenuView::SwitchCamera },
        [this, weak](int type) {
            // Called while the menu is being built, to choose the titles. Without a delegate the
            // answer is on.
            return !weak.lock() || !delegate
                || delegate->chatInputViewIsSwitchOnForType(*this, type);
        });
    std::weak_ptr<View> cameraWeak = camera.shared_from_this();
    // This view owns the menu, so a strong pointer back to itself in these handlers would keep
    // both alive. The weak ones also cover a touch that arrives after this view or the button has
    // gone.
    m_menuView->dismissHandler = [this, weak, cameraWeak] {
        auto button = std::dynamic_pointer_cast<ui::Button>(cameraWeak.lock());
        if (weak.lock() && button)
            hideMenu(*button);
    };
    m_menuView->btnClickHandler
        = [this, weak](int type) { return !weak.lock() || menuBtnClickWithType(type); };
    superview()->addSubview(m_menuView);

    auto grow = std::make_shared<ui::AnimationGroup>();
    grow->durationSec = kMenuSec;
    // The panel grows out of the camera tool's centre and ends at its real size and place, so
    // nothing jumps when the animation is removed.
    grow->animations = { keyframes(QStringLiteral("transform.scale"),
                             scales({ 0.1, 0.2, 0.4, 0.7, 1 }), kMenuSec),
        keyframes(QStringLiteral("position"), { r.center(), panel.center() }, kMenuSec) };
    ui::LayerAnimator::shared().add(m_menuView->bgView(), grow);
    m_isSubBtnShow = true;
}

void LQLiveChatInputView::hideMenu(ui::Button &camera)
{
    if (!m_menuView)
        return;
    const QRectF r = cameraRect(camera);
    // The same centre that showMenu's panel has, worked out again from the tool: x - 40 + 5 + 40
    // is x + 5, and y - 90 - 5 + 45 is y - 50.
    const QPointF panelCenter(r.x() + kMenuOffsetX, r.y() - kMenuSize.height() / 2 - kMenuGap);
    auto shrink = std::make_shared<ui::AnimationGroup>();
    shrink->durationSec = kMenuSec;
    shrink->removedOnCompletion = false;
    shrink->fillMode = ui::Animation::FillMode::Forwards;
    auto fade = std::make_shared<ui::BasicAnimation>(QStringLiteral("opacity"));
    fade->fromValue = qreal(1);
    fade->toValue = qreal(0);
    fade->durationSec = kMenuSec;
    shrink->animations = { keyframes(QStringLiteral("transform.scale"),
                               scales({ 1, 0.7, 0.4, 0.3, 0.1 }), kMenuSec),
        keyframes(QStringLiteral("position"), { panelCenter, r.center() }, kMenuSec), fade };
    // The parts need the same settings as the group to hold their last frame; falling back to full
    // size would show the panel again before didStop removes it.
    for (const auto &animation : shrink->animations) {
        animation->removedOnCompletion = false;
        animation->fillMode = ui::Animation::FillMode::Forwards;
    }
    std::weak_ptr<View> weak = shared_from_this();
    std::weak_ptr<LQLiveChatInputMenuView> menu = m_menuView;
    shrink->didStop = [this, weak, menu](bool) {
        if (auto shown = menu.lock())
            shown->removeFromSuperview();
        // A new menu may have been opened during the 0.15 seconds of shrinking, so the member is
        // cleared only if it still holds the menu that was hidden.
        if (weak.lock() && m_menuView == menu.lock())
            m_menuView.reset();
    };
    ui::LayerAnimator::shared().add(m_menuView->bgView(), shrink, QStringLiteral("hide"));
    m_menuView->bgView().setAlpha(0);
    m_isSubBtnShow = false;
}

bool LQLiveChatInputView::menuBtnClickWithType(int type)
{
    // The result tells the menu whether to close: true closes it, false leaves it open. An unknown
    // type closes it.
    switch (type) {
    case LQLiveChatInputMenuView::FlashLight:
        LQLog(QStringLiteral("点击闪光灯"));
        return onClickFlashLight();
    case LQLiveChatInputMenuView::SwitchCamera:
        LQLog(QStringLiteral("点击切换摄像头"));
        return onClickCameraSide();
    case LQLiveChatInputMenuView::Beauty:
        LQLog(QStringLiteral("点击美颜"));
        return onClickBeauty();
    default:
        return true;
    }
}

bool LQLiveChatInputView::onClickFlashLight()
{
    // Without a delegate the tap does nothing but close the menu; otherwise the delegate decides.
    // The two methods below follow the same rule.
    return !delegate || delegate->chatInputViewDidClickFlashLight(*this);
}

bool LQLiveChatInputView::onClickCameraSide()
{
    return !delegate || delegate->chatInputViewDidClickChangeCameraSide(*this);
}

bool LQLiveChatInputView::onClickBeauty()
{
    return !delegate || delegate->chatInputViewDidClickBeauty(*this);
}

void LQLiveChatInputView::chatTextView(
    LQLiveChatInputTextView &, const QString &message, bool isBullet)
{
    // Passes the line on with this view as the sender, so the delegate never deals with the text
    // field itself.
    if (delegate)
        delegate->chatInputView(*this, message, isBullet);
}

void LQLiveChatInputView::chatTextViewWillAtSomeone(LQLiveChatInputTextView &)
{
    if (delegate)
        delegate->chatInputViewWillAtSomeone(*this);
}

bool LQLiveChatInputView::chatTextView(LQLiveChatInputTextView &, const QString &word)
{
    // Without a delegate no word counts as a mention, and the field deletes character by
    // character.
    return delegate && delegate->chatInputView(*this, word);
}
