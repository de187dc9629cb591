/*
 * Builds a row of equally wide tool buttons in two groups and runs their taps and animations. The
 * tag of a button is its tool type and is what lookups, pictures and the reported action go by. A
 * tap clears the earlier selection, reports the type to clickAction, and then flips the button in
 * two halves, with the selection changing between them. Whether a button is selected also decides
 * whether it accepts a tap.
 */
#include "LQChatToolView.h"

#include "Button.h"
#include "ContentMode.h"
#include "ImageView.h"
#include "LayerAnimator.h"
#include "Screen.h"
#include "ViewAnimation.h"

#include <QtMath>

namespace
{

constexpr qreal kFlipDamping = 0.9;
constexpr qreal kFlipVelocity = 0.5;
constexpr qreal kEntranceDelaySec = 0.15;
constexpr qreal kEntranceStepSec = 0.1;
constexpr qreal kEntranceDamping = 0.65;
constexpr qreal kEntranceVelocity = 0.6;
constexpr unsigned kSpringOptions
    = ui::ViewAnimation::AllowUserInteraction | ui::ViewAnimation::LayoutSubviews;

QString normalImageName(int type)
{
    switch (type) {
    case LQChatToolView::Voice:
        return QStringLiteral("icon_voice_normal");
    case LQChatToolView::Camera:
        return QStringLiteral("icon_camera_normal");
    case LQChatToolView::Emotion:
        return QStringLiteral("icon_emotion_normal");
    case LQChatToolView::RedPacket:
        return QStringLiteral("icon_redPacket_normal");
    case LQChatToolView::Gift:
        return QStringLiteral("icon_gift_normal");
    case LQChatToolView::At:
        return QStringLiteral("icon_at_normal");
    case LQChatToolView::Live:
        return QStringLiteral("icon_live_normal");
    default:
        return {};
    }
}

} // namespace

LQChatToolView::LQChatToolView(
    const QRectF &frame, const std::vector<int> &leftTools, const std::vector<int> &rightTools)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
    const qreal screenWidth = ui::Screen::main().bounds().width();
    // The screen's width is shared out, not the frame's. On a screen 375 wide with 20 at each
    // side, four tools get 83.75 each and five get 67. The floor of 1 avoids a division by zero
    // when both groups are empty.
    const qreal w = (screenWidth - 2 * kSideMargin)
        / qreal(std::max<size_t>(1, leftTools.size() + rightTools.size()));
    for (size_t i = 0; i < leftTools.size(); ++i)
        m_left.push_back(buttonWithFrame(
            QRectF(kSideMargin + qreal(i) * w, 0, w, frame.height()), leftTools[i]));
    // The right group is counted back from the right margin. With 3 left and 2 right tools of 67
    // on a 375 screen it starts at 375 - 20 - 134 = 221, just where the left group ends, and its
    // last button ends at 355.
    const auto r = qreal(rightTools.size());
    for (size_t i = 0; i < rightTools.size(); ++i)
        m_right.push_back(buttonWithFrame(
            QRectF(screenWidth - kSideMargin - (r - qreal(i)) * w, 0, w, frame.height()),
            rightTools[i]));
}

std::shared_ptr<LQChatToolView> LQChatToolView::chatToolViewWithFrame(
    const QRectF &frame, const std::vector<int> &left, const std::vector<int> &right)
{
    return std::make_shared<LQChatToolView>(frame, left, right);
}

std::shared_ptr<LQChatToolView> LQChatToolView::chatToolViewForSingleChatWithFrame(
    const QRectF &frame)
{
    return chatToolViewWithFrame(frame, { Camera, Emotion, RedPacket, Live }, {});
}

std::shared_ptr<LQChatToolView> LQChatToolView::chatToolViewForBarChatWithFrame(const QRectF &frame)
{
    return chatToolViewWithFrame(frame, { At, Camera, Emotion }, { RedPacket, Live });
}

// The selected picture's name is derived from the normal one, "icon_at_normal" giving
// "icon_at_selected", so both must exist under that pattern. A type without a name, such as None,
// gives an empty image.
ui::Image LQChatToolView::imageForToolButtonType(int type, bool isSelect)
{
    QString name = normalImageName(type);
    if (name.isEmpty())
        return {};
    if (isSelect)
        name.replace(QLatin1String("normal"), QLatin1String("selected"));
    return ui::Image::named(name);
}

std::shared_ptr<ui::Button> LQChatToolView::buttonWithFrame(const QRectF &frame, int type)
{
    auto button = ui::Button::create(ui::Button::Type::Custom, frame);
    button->setImage(imageForToolButtonType(type, false), ui::Control::Normal);
    button->setImage(imageForToolButtonType(type, true), ui::Control::Selected);
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    button->setTag(type);
    // The button stores this action, so holding a shared_ptr to itself in it would keep it alive
    // for good; a plain pointer does not.
    ui::Button *raw = button.get();
    button->addTarget(
        ui::Control::TouchUpInside, [this, raw](ui::Control &) { onClickToolButton(*raw); });
    addSubview(button);
    return button;
}

// Looks through the left group first, so a type present in both groups gives the left button; null
// when no button has the type.
ui::Button *LQChatToolView::buttonForType(int type) const
{
    for (const auto *group : { &m_left, &m_right }) {
        for (const auto &button : *group) {
            if (button->tag() == type)
                return button.get();
        }
    }
    return nullptr;
}

// The constructor gives each button the same width, so the first one found speaks for all; 0 when
// there are none.
qreal LQChatToolView::buttonWidth() const
{
    return m_left.empty() ? (m_right.empty() ? 0 : m_right.front()->width())
                          : m_left.front()->width();
}

void LQChatToolView::onClickToolButton(ui::Button &button)
{
    // A tool that is already selected does nothing on a second tap: no report and no flip.
    if (button.isSelected())
        return;
    resetAllButtons();
    const int type = button.tag();
    // clickAction may tear down the row and this button with it, so the type is read beforehand
    // and the button is not touched afterwards unless it is still alive.
    const std::weak_ptr<ui::View> guard = button.shared_from_this();
    if (clickAction)
        clickAction(type);
    if (guard.expired())
        return;
    ui::Button *raw = &button;
    // At 90 degrees the button stands edge-on and cannot be seen, so the completion can change its
    // picture there unnoticed before turning it back to 0.
    ui::ViewAnimation::animateWithSpring(
        kFlipSec, 0, kFlipDamping, kFlipVelocity, kSpringOptions,
        [raw] { raw->setTransform(QTransform().rotate(90, Qt::YAxis)); },
        [guard, raw, type](bool) {
            // The button may also have gone during the first half of the flip, hence a second
            // test.
            if (guard.expired())
                return;
            // Gift and live open something else: their buttons do not stay selected.
            if (type != Gift && type != Live)
                raw->setSelected(true);
            ui::ViewAnimation::animateWithSpring(kFlipSec, 0, kFlipDamping, kFlipVelocity,
                kSpringOptions, [raw] { raw->setTransform(QTransform()); });
        });
}

void LQChatToolView::resetAllButtons()
{
    for (const auto &button : m_left) {
        // The @ button is passed over in the left group, where the bar chat puts it; one in the
        // right group would be reset like the rest.
        if (button->tag() == At)
            continue;
        ui::LayerAnimator::shared().removeAll(*button);
        button->setSelected(false);
    }
    for (const auto &button : m_right) {
        ui::LayerAnimator::shared().removeAll(*button);
        button->setSelected(false);
    }
}

void LQChatToolView::disableBtnWithTypeArray(const std::vector<int> &types)
{
    for (int type : types) {
        const auto matches = [type](const auto &b) { return b->tag() == type; };
        // The right group is searched only when the left has no such button. A type found in
        // neither is passed over.
        if (auto it = std::find_if(m_left.begin(), m_left.end(), matches); it != m_left.end())
            (*it)->setEnabled(false);
        else if (auto right = std::find_if(m_right.begin(), m_right.end(), matches);
                 right != m_right.end())
            (*right)->setEnabled(false);
    }
}

void LQChatToolView::appearWithAnimation()
{
    const qreal w = buttonWidth();
    for (size_t i = 0; i < m_left.size(); ++i) {
        ui::Button *button = m_left[i].get();
        // Each button is first put just past the row's right edge, then springs to the place the
        // constructor gave it. The delays grow by 0.1 s: 0.15, 0.25, 0.35 and so on.
        button->setX(width());
        const qreal home = kSideMargin + qreal(i) * w;
        ui::ViewAnimation::animateWithSpring(kEntranceSec,
            kEntranceDelaySec + kEntranceStepSec * qreal(i), kEntranceDamping, kEntranceVelocity,
            kSpringOptions, [button, home] { button->setX(home); });
    }
}
