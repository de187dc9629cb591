#pragma once

#include "LQModelIndex.h"
#include "TableViewCell.h"

#include <QPainterPath>

class LQGroupChatCellHeadView;
class LQGroupChatModel;
namespace ui
{
class ShapeLayer;
}

// The common part of a group message row: the bubble subclasses fill, the
// nickname strip above it, and the bubble's speech shape. Every message is
// drawn on the left (side 1) today.
class LQGroupChatBaseCell : public ui::TableViewCell
{
public:
    enum Side { NoSide = 0, Left = 1, Right = 2 };
    static constexpr qreal kMargin = 5;
    static constexpr qreal kHeadHeight = 15;
    static constexpr qreal kBubbleHeight = 30;
    static constexpr qreal kBubbleRadius = 18;

    explicit LQGroupChatBaseCell(const QString &reuseIdentifier = {});

    LQGroupChatCellHeadView *headView() const { return m_headView.get(); }
    const std::shared_ptr<LQGroupChatModel> &model() const { return m_model; }
    ui::View &bgView() const { return *m_bgView; }
    int side = NoSide;
    int type = 0;
    bool shouldDrawMaskLayer = false;
    bool shouldShowHeadView() const { return m_shouldShowHeadView; }
    void setShouldShowHeadView(bool show);

    // Keeps a group message and fills the strip; anything else is logged and
    // changes nothing. Subclasses call it first, then fill their content.
    virtual void setupCellWithModel(const LQModelPtr &model);
    void setupSide();
    void setupBGViewWithSize(const QSizeF &size);
    void setupMaskLayerForBGView();
    // The bubble's outline as a mask layer: side 0 rounds every corner, side 1
    // all but the top left, side 2 all but the top right, another side has
    // no path; a negative radius gives null.
    static std::shared_ptr<ui::ShapeLayer> drawMaskLayerWithRect(
        const QRectF &rect, int side, qreal cornerRadius);

    void layoutSubviews() override;

private:
    void initBackgroundView();
    void initHeadView();

    std::shared_ptr<LQGroupChatCellHeadView> m_headView;
    std::shared_ptr<LQGroupChatModel> m_model;
    std::shared_ptr<ui::View> m_bgView;
    bool m_shouldShowHeadView = false;
};
