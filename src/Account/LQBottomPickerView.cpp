/*
 * Runs the sheet's life from sliding in to answering its block. The view starts 200 points below
 * its shown place, and since the bar and wheel fill exactly its lowest 200 points, moving y
 * between 0 and 200 shows or hides the whole panel. Both buttons and an outside touch end in
 * finish(), while a wheel turn goes through valueChanged() and leaves the sheet open.
 */
#include "LQBottomPickerView.h"

#include "OverlayHost.h"
#include "Screen.h"
#include "ViewAnimation.h"
#include "Window.h"

namespace
{
constexpr qreal kButtonInset = 10;
constexpr qreal kButtonWidth = 60;
const QColor kButtonTitle(0x88, 0x88, 0x88);

std::shared_ptr<ui::Button> barButton(const QString &title, qreal x)
{
    auto button = ui::Button::create(
        ui::Button::Type::Custom, QRectF(x, 0, kButtonWidth, LQBottomPickerView::kBarHeight));
    button->setTitle(title);
    button->setTitleColor(kButtonTitle);
    return button;
}
} // namespace

LQBottomPickerView::LQBottomPickerView()
    : ui::View(ui::Screen::main().bounds().translated(0, kPanelHeight))
{
    const QRectF screen = ui::Screen::main().bounds();
    setBackgroundColor(Qt::transparent);
    m_bar = std::make_shared<ui::View>(
        QRectF(0, screen.height() - kPanelHeight, screen.width(), kBarHeight));
    m_bar->setBackgroundColor(Qt::transparent);
    m_cancel = barButton(QStringLiteral("取消"), kButtonInset);
    m_enter = barButton(QStringLiteral("保存"), screen.width() - kButtonWidth - kButtonInset);
    m_cancel->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { finish(0); });
    m_enter->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { finish(1); });
    m_bar->addSubview(m_cancel);
    m_bar->addSubview(m_enter);
    addSubview(m_bar);
}

QRectF LQBottomPickerView::wheelFrame() const
{
    const QRectF screen = ui::Screen::main().bounds();
    return QRectF(0, screen.height() - kWheelHeight, screen.width(), kWheelHeight);
}

void LQBottomPickerView::present(const QString &oldText, ClickBlock clickBlock)
{
    m_oldText = oldText;
    m_clickBlock = std::move(clickBlock);
    // shared_from_this() needs the picker to be owned by a shared_ptr already, so it cannot be
    // presented from a constructor or from the stack.
    if (ui::Window *window = ui::overlayWindow())
        window->addSubview(shared_from_this());
    ui::ViewAnimation::animate(kSlideSec, [this] { setY(0); });
}

void LQBottomPickerView::dismissPiker()
{
    // The completion holds only a weak reference, so a picker released during the slide is not
    // kept alive for its removal.
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    ui::ViewAnimation::animate(
        kSlideSec, [this] { setY(kPanelHeight); },
        [weakSelf](bool) {
            if (auto self = weakSelf.lock())
                self->removeFromSuperview();
        });
}

// Leaves m_oldText alone, so a cancel after several turns still answers with the opening text.
void LQBottomPickerView::valueChanged()
{
    if (m_clickBlock)
        m_clickBlock(0, currentText());
}

void LQBottomPickerView::finish(int flag)
{
    dismissPiker();
    // On save the chosen text replaces the opening one, which lets both outcomes answer with
    // m_oldText below.
    if (flag == 1)
        m_oldText = currentText();
    // The block may show the picker again: call a copy.
    const ClickBlock block = m_clickBlock;
    if (block)
        block(flag, m_oldText);
}

void LQBottomPickerView::touchesBegan(const ui::TouchSet &touches, const ui::Event &)
{
    if (touches.empty())
        return;
    const QPointF at = touches.front()->locationInView(this);
    // The panel is measured in the view's own coordinates: with a height of 568 it starts at y =
    // 368, and a touch at y = 300 cancels.
    const QRectF panel(0, bounds().height() - kPanelHeight, bounds().width(), kPanelHeight);
    if (!panel.contains(at))
        finish(0);
}
