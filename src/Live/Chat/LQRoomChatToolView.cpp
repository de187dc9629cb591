/*
 * Builds a bottom bar of six buttons in two groups and passes their taps on through one callback.
 * The constructor lays a background, then each layout method makes its buttons, places them, adds
 * them as subviews and records them in its group's array. Those two arrays are the shared state
 * that lookup, selection and enabling walk. The type number doubles as the button's tag, so taps
 * and lookups need no other mapping.
 */
#include "LQRoomChatToolView.h"

#include "Button.h"
#include "ImageView.h"

namespace
{

constexpr qreal kRoomToolLargeSide = 50;
constexpr qreal kRoomToolSmallSide = 40;
// Tops are chosen so both sizes end on one line: in a view 60 high a large button spans 6.5 to
// 56.5, a small one 16.5 to 56.5.
constexpr qreal kRoomToolLargeTop = 53.5; // from the bottom edge
constexpr qreal kRoomToolSmallTop = 43.5;
constexpr qreal kRoomToolEdge = 8;
constexpr qreal kRoomToolLargeStep = 60;
constexpr qreal kRoomToolStep = 50;

const char *roomToolPictureName(int type)
{
    switch (type) {
    case LQRoomChatToolView::Text:
        return "icon_room_text";
    case LQRoomChatToolView::Photo:
        return "icon_room_photo";
    case LQRoomChatToolView::Emotion:
        return "icon_room_emotion";
    case LQRoomChatToolView::Share:
        return "icon_room_share";
    case LQRoomChatToolView::RedPacket:
        return "icon_room_redPacket";
    case LQRoomChatToolView::Gift:
        return "icon_room_gift";
    default:
        return nullptr;
    }
}

} // namespace

LQRoomChatToolView::LQRoomChatToolView(const QRectF &frame)
    : View(frame)
{
    m_bgView = std::make_shared<ui::ImageView>(QRectF(0, 0, frame.width(), frame.height()));
    m_bgView->setImage(ui::Image::named(QStringLiteral("bg_room_input_bottom")));
    m_bgView->setUserInteractionEnabled(true);
    addSubview(m_bgView);
    layoutLeftGroup({ Text, Emotion, Photo });
    layoutRightGroup({ Share, RedPacket, Gift });
}

ui::Image LQRoomChatToolView::imageForToolBtnType(int type, bool isSelect)
{
    const char *name = roomToolPictureName(type);
    if (!name)
        return {};
    const QString plain = QString::fromLatin1(name);
    return ui::Image::named(isSelect ? plain + QStringLiteral("_select") : plain);
}

// The button is neither placed nor stored here, so buttonOfType finds it only once a layout method
// has put it in a group.
std::shared_ptr<ui::Button> LQRoomChatToolView::createToolBtnWithType(int type)
{
    auto button = ui::Button::create(ui::Button::Type::Custom);
    button->setTag(type);
    button->setBackgroundImage(imageForToolBtnType(type, false), ui::Control::Normal);
    button->setBackgroundImage(imageForToolBtnType(type, true), ui::Control::Selected);
    button->setBackgroundImage(imageForToolBtnType(type, true), ui::Control::Highlighted);
    // clickHandler is read at tap time, so it may be set after construction. The bare this means
    // the button must not fire once the view is gone.
    button->addTarget(ui::Control::TouchUpInside, [this](ui::Control &control) {
        if (clickHandler)
            clickHandler(control.tag());
    });
    return button;
}

void LQRoomChatToolView::layoutLeftGroup(const std::vector<int> &types)
{
    const qreal h = height();
    qreal x = kRoomToolEdge;
    for (int type : types) {
        auto button = createToolBtnWithType(type);
        // The first button is the large one and needs the longer step: the three start at x 8, 68
        // and 118, with gaps of 10.
        const bool first = m_leftBtnArr.empty();
        if (first)
            button->setFrame(
                QRectF(x, h - kRoomToolLargeTop, kRoomToolLargeSide, kRoomToolLargeSide));
        else
            button->setFrame(
                QRectF(x, h - kRoomToolSmallTop, kRoomToolSmallSide, kRoomToolSmallSide));
        x += first ? kRoomToolLargeStep : kRoomToolStep;
        addSubview(button);
        m_leftBtnArr.push_back(button);
    }
}

void LQRoomChatToolView::layoutRightGroup(const std::vector<int> &types)
{
    const qreal h = height();
    qreal x = width() - kRoomToolEdge - kRoomToolLargeSide;
    // Types are listed left to right but placed from the right edge inwards, so the last one gets
    // the large frame. In a view 375 wide they start at 317, 267 and 217; the step of 50 covers
    // the next button's 40 and a gap of 10.
    for (auto type = types.rbegin(); type != types.rend(); ++type) {
        auto button = createToolBtnWithType(*type);
        if (m_rightBtnArr.empty())
            button->setFrame(
                QRectF(x, h - kRoomToolLargeTop, kRoomToolLargeSide, kRoomToolLargeSide));
        else
            button->setFrame(
                QRectF(x, h - kRoomToolSmallTop, kRoomToolSmallSide, kRoomToolSmallSide));
        x -= kRoomToolStep;
        addSubview(button);
        m_rightBtnArr.push_back(button);
    }
}

ui::Button *LQRoomChatToolView::buttonOfType(int type) const
{
    ui::Button *found = nullptr;
    for (const auto *group : { &m_leftBtnArr, &m_rightBtnArr })
        for (const auto &button : *group)
            if (button->tag() == type)
                found = button.get();
    return found;
}

void LQRoomChatToolView::resetAllBtn()
{
    for (const auto *group : { &m_leftBtnArr, &m_rightBtnArr })
        for (const auto &button : *group)
            button->setSelected(false);
}

void LQRoomChatToolView::setBtnOfType(int type, bool selected)
{
    if (ui::Button *button = buttonOfType(type))
        button->setSelected(selected);
}

// No count of bans is kept: one cancleBanned lifts them however often this was called.
void LQRoomChatToolView::setBanned()
{
    for (const auto &button : m_leftBtnArr)
        button->setEnabled(false);
}

void LQRoomChatToolView::cancleBanned()
{
    for (const auto &button : m_leftBtnArr)
        button->setEnabled(true);
}
