/*
 * Builds the shared frame of a group message row: a clipped bubble view, an optional strip above
 * it and a mask path that shapes the bubble. setupCellWithModel keeps the message and sets the
 * side; the layout pass then places the bubble from that side, the screen width and the strip's
 * height. The strip is made by setShouldShowHeadView(true), so that call has to come before the
 * model for the nickname to be filled in.
 */
#include "LQGroupChatBaseCell.h"

#include "LQGroupChatCellHeadView.h"
#include "LQGroupChatModel.h"
#include "Log.h"
#include "Screen.h"
#include "ShapeLayer.h"

namespace
{
qreal groupCellScreenWidth()
{
    return ui::Screen::main().bounds().width();
}

// A rectangle with rounded corners but one square top corner (none when
// squareTopLeft and squareTopRight are both false).
QPainterPath groupBubblePath(
    const QRectF &rect, qreal radius, bool squareTopLeft, bool squareTopRight)
{
    // The radius is cut to half the shorter side so that two corner arcs can't overlap: a radius
    // of 18 in a 100 by 30 bubble becomes 15, which turns each fully rounded end into a half
    // circle.
    const qreal r = std::min({ radius, rect.width() / 2, rect.height() / 2 });
    const qreal d = 2 * r;
    QPainterPath path;
    if (squareTopLeft) {
        path.moveTo(rect.topLeft());
    } else {
        path.moveTo(rect.left(), rect.top() + r);
        // Qt counts arc angles counterclockwise from three o'clock, so a start of 180 with a sweep
        // of -90 goes clockwise from the left edge to the top edge. The other corners follow in
        // the same direction.
        path.arcTo(QRectF(rect.left(), rect.top(), d, d), 180, -90);
    }
    if (squareTopRight) {
        path.lineTo(rect.topRight());
    } else {
        path.lineTo(rect.right() - r, rect.top());
        path.arcTo(QRectF(rect.right() - d, rect.top(), d, d), 90, -90);
    }
    path.lineTo(rect.right(), rect.bottom() - r);
    path.arcTo(QRectF(rect.right() - d, rect.bottom() - d, d, d), 0, -90);
    path.lineTo(rect.left() + r, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - d, d, d), 270, -90);
    path.closeSubpath();
    return path;
}
} // namespace

LQGroupChatBaseCell::LQGroupChatBaseCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    initBackgroundView();
}

void LQGroupChatBaseCell::initBackgroundView()
{
    m_bgView = std::make_shared<ui::View>(
        QRectF(kMargin, kMargin, groupCellScreenWidth() - 2 * kMargin, kBubbleHeight));
    m_bgView->setBackgroundColor(Qt::transparent);
    m_bgView->setClipsToBounds(true);
    contentView().addSubview(m_bgView);
}

// Makes a new, empty strip on each call and moves the bubble down from y 5 to y 20 to clear it.
// The bubble must exist already.
void LQGroupChatBaseCell::initHeadView()
{
    m_headView = std::make_shared<LQGroupChatCellHeadView>(
        QRectF(kMargin, kMargin, groupCellScreenWidth() - 2 * kMargin, kHeadHeight));
    m_headView->setBackgroundColor(Qt::transparent);
    contentView().addSubview(m_headView);
    m_bgView->setY(kMargin + kHeadHeight);
}

void LQGroupChatBaseCell::setShouldShowHeadView(bool show)
{
    // Without this check a second true would lay another strip over the first, since initHeadView
    // doesn't take the old one out.
    if (show == m_shouldShowHeadView)
        return;
    m_shouldShowHeadView = show;
    if (show)
        initHeadView();
    else if (m_headView)
        m_headView->removeFromSuperview();
    setNeedsLayout();
}

void LQGroupChatBaseCell::setupCellWithModel(const LQModelPtr &model)
{
    // The cast gives null both for a null model and for one of another type, so a single test
    // covers both and the row keeps its earlier message.
    auto message = std::dynamic_pointer_cast<LQGroupChatModel>(model);
    if (!message) {
        LQLog(QStringLiteral("GroupChatCell Model 赋值失败，Model 为空或者类型错误"));
        return;
    }
    m_model = std::move(message);
    setupSide();
    if (m_shouldShowHeadView && m_headView)
        m_headView->setupHeadViewWithNickname(m_model->nickname, m_model->level);
}

void LQGroupChatBaseCell::setupSide()
{
    // Until a message has been accepted the side stays as it was, NoSide by default, and
    // layoutSubviews then doesn't move the bubble.
    if (m_model)
        side = Left;
}

// Changes the size only; the next layout pass works out the position and keeps this size.
void LQGroupChatBaseCell::setupBGViewWithSize(const QSizeF &size)
{
    QRectF frame = m_bgView->frame();
    frame.setSize(size);
    m_bgView->setFrame(frame);
}

void LQGroupChatBaseCell::setupMaskLayerForBGView()
{
    if (!m_bgView) {
        LQLog(QStringLiteral("GroupChatCell 为 BGVeiw 设置 MaskLayer 失败，BGView 为空"));
        return;
    }
    if (auto mask = drawMaskLayerWithRect(m_bgView->bounds(), side, kBubbleRadius))
        m_bgView->setMaskPath(mask->path());
}

std::shared_ptr<ui::ShapeLayer> LQGroupChatBaseCell::drawMaskLayerWithRect(
    const QRectF &rect, int side, qreal cornerRadius)
{
    if (cornerRadius < 0) {
        LQLog(QStringLiteral("GroupChatCell 绘制背景 MaskLayer 失败：给定半径错误"));
        return nullptr;
    }
    auto layer = std::make_shared<ui::ShapeLayer>(rect);
    switch (side) {
    case NoSide:
        layer->setPath(groupBubblePath(rect, cornerRadius, false, false));
        break;
    case Left:
        layer->setPath(groupBubblePath(rect, cornerRadius, true, false));
        break;
    case Right:
        layer->setPath(groupBubblePath(rect, cornerRadius, false, true));
        break;
    default:
        break;
    }
    return layer;
}

void LQGroupChatBaseCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    // The mask is cut from the bubble's bounds, and the move below keeps width and height, so it
    // can be made before the bubble is placed.
    if (shouldDrawMaskLayer)
        setupMaskLayerForBGView();
    if (side != Left && side != Right)
        return;
    // On a screen 375 wide, a right-hand bubble of width 200 starts at 375 - 5 - 200 = 170. With
    // the strip shown its y is 5 + 15 = 20, otherwise 5.
    const qreal x = side == Left ? kMargin : groupCellScreenWidth() - kMargin - m_bgView->width();
    const qreal y = kMargin + (m_shouldShowHeadView && m_headView ? m_headView->height() : 0);
    m_bgView->setFrame({ x, y, m_bgView->width(), m_bgView->height() });
}
