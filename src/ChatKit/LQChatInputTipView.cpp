/*
 * Shows one shared bubble, with a title and a text, over a grey veil in the last window, and acts
 * on the tap that closes it. Both static show functions take the same instance, so a later call
 * replaces the text and tap action of an earlier one. They go through present and then set
 * m_isAllowSend, which decides in onClickTip between running the callback and filling the text
 * view. Taps on the bubble and on the veil both end in setIsShow(false), which takes the view out
 * of its window but keeps the instance for next time.
 */
#include "LQChatInputTipView.h"

#include "Button.h"
#include "Font.h"
#include "LQChatTextView.h"
#include "LQColor.h"
#include "LQTextView.h"
#include "Label.h"
#include "OverlayHost.h"
#include "Screen.h"
#include "Touch.h"
#include "Window.h"

#include <QCoreApplication>

namespace
{

// Holds the pointer in one place for shareTipView and dropSharedTip; it is empty before first use
// and again after the drop.
std::shared_ptr<LQChatInputTipView> &sharedTip()
{
    static std::shared_ptr<LQChatInputTipView> tip;
    return tip;
}

void dropSharedTip()
{
    sharedTip().reset();
}

ui::Window *lastWindow()
{
    const auto all = ui::Window::windows();
    return all.empty() ? ui::overlayWindow() : all.back();
}

} // namespace

// The veil covers the whole screen whatever frame is given. The labels are added after the bubble
// and so lie over it; with their interaction off, a tap on the words still reaches the button.
LQChatInputTipView::LQChatInputTipView(const QRectF &frame)
    : View(frame)
    , m_tipFrame(frame)
{
    m_veil = std::make_shared<ui::View>(QRectF(QPointF(), ui::Screen::main().size()));
    m_veil->setBackgroundColor(QColor::fromRgbF(0.5, 0.5, 0.5, kVeilAlpha));
    addSubview(m_veil);
    m_bubble = ui::Button::create(ui::Button::Type::Custom);
    m_bubble->setBackgroundImage(ui::Image::named(QStringLiteral("icon_password_tip_bg")));
    m_bubble->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickTip(); });
    m_veil->addSubview(m_bubble);
    m_title = std::make_shared<ui::Label>();
    m_title->setFont(ui::Font::system(15));
    m_title->setUserInteractionEnabled(false);
    m_veil->addSubview(m_title);
    m_content = std::make_shared<ui::Label>();
    m_content->setFont(ui::Font::system(14));
    m_content->setTextColor(LQColor::colorWithHex(QStringLiteral("#212223")));
    m_content->setUserInteractionEnabled(false);
    m_veil->addSubview(m_content);
}

LQChatInputTipView &LQChatInputTipView::shareTipView()
{
    if (!sharedTip()) {
        sharedTip()
            = std::make_shared<LQChatInputTipView>(QRectF(QPointF(), ui::Screen::main().size()));
        // Views go before the application object does.
        qAddPostRoutine(dropSharedTip);
    }
    return *sharedTip();
}

void LQChatInputTipView::setIsShow(bool show)
{
    m_isShow = show;
    if (!show)
        removeFromSuperview();
}

// Label frames are in the veil's coordinates, like the bubble's. For a frame at (20, 100) sized
// 200 x 60, both labels start at x 30 and are 190 wide.
void LQChatInputTipView::setTipWithFrame(const QRectF &frame)
{
    m_isShow = true;
    m_tipFrame = frame;
    const qreal x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    m_bubble->setFrame(frame);
    m_content->setFrame(QRectF(x + 10, y + (h - 20) / 2, w - 10, (h - 6) / 2));
    m_title->setFrame(QRectF(x + 10, y + 10, w - 10, (h - 20) / 2));
}

void LQChatInputTipView::setupTipViewWithTitle(const QString &title, const QString &content)
{
    m_title->setText(title);
    m_content->setText(content);
}

// Needs an instance owned by a shared_ptr, as shareTipView makes it, because of shared_from_this.
// With no window the texts are still set, but nothing is attached.
void LQChatInputTipView::present(const QString &title, const QString &content, const QRectF &frame)
{
    setTipWithFrame(frame);
    if (ui::Window *window = lastWindow()) {
        setFrame(window->bounds());
        window->addSubview(shared_from_this());
    }
    setupTipViewWithTitle(title, content);
}

void LQChatInputTipView::showTipViewWithTitle(
    const QString &title, const QString &content, const QRectF &frame, LQTextView *textView)
{
    LQChatInputTipView &tip = shareTipView();
    tip.m_target = textView;
    // The raw pointer alone can't tell whether the text view still exists at tap time; the weak
    // pointer beside it can.
    tip.m_targetGuard = textView ? textView->weak_from_this() : std::weak_ptr<ui::View>();
    tip.present(title, content, frame);
    tip.m_isAllowSend = false;
}

void LQChatInputTipView::showSendTipViewWithTitle(const QString &title, const QString &content,
    const QRectF &frame, std::function<void()> clickBlock)
{
    LQChatInputTipView &tip = shareTipView();
    tip.m_target = nullptr;
    tip.m_targetGuard.reset();
    tip.present(title, content, frame);
    tip.m_clickHandler = std::move(clickBlock);
    tip.m_isAllowSend = true;
}

void LQChatInputTipView::onClickTip()
{
    // Keeps the view alive to the end of the method, even if the callback or leaving the window
    // releases other owners.
    const auto keep = shared_from_this();
    if (m_isAllowSend) {
        if (m_clickHandler)
            m_clickHandler();
    } else if (m_target && !m_targetGuard.expired()) {
        LQTextView *target = m_target;
        target->setText(m_content->text());
        if (auto *row = dynamic_cast<LQChatTextView *>(target->superview()))
            row->setSendBtnEnable(true);
        target->becomeFirstResponder();
    }
    setIsShow(false);
}

void LQChatInputTipView::touchesBegan(const ui::TouchSet &touches, const ui::Event &event)
{
    View::touchesBegan(touches, event);
    for (const auto &touch : touches) {
        // Touches on the bubble carry another view and pass by here, so only the bare veil closes
        // the tip without acting.
        if (touch->view() == m_veil.get()) {
            setIsShow(false);
            m_title->setText(QString());
            m_content->setText(QString());
            return;
        }
    }
}
