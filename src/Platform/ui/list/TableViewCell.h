#pragma once

#include "EdgeInsets.h"
#include "FrameAnimator.h"
#include "SwipeButtonsView.h"
#include "TableCellStyleViews.h"
#include "View.h"

#include <QString>

namespace ui
{

// One row of a table: a content view that the row's owner fills, optional
// background and selected-background views, an accessory, a separator line
// and, when swiped, the row's buttons uncovered at its right edge.
class TableViewCell : public View
{
public:
    using Ptr = std::shared_ptr<TableViewCell>;
    using Style = TableCellStyleViews::Style;
    enum class SelectionStyle { None, Default };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };
    enum class EditingStyle { None, Delete, Insert };

    explicit TableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {});

    Style style() const { return m_style; }
    const QString &reuseIdentifier() const { return m_reuseIdentifier; }
    // Called before the table hands the cell out again.
    virtual void prepareForReuse();

    View &contentView() const { return *m_contentView; }
    // The style's title, detail (nullptr in the default style) and picture,
    // made on first use; asking for one lays the cell out again.
    Label *textLabel();
    Label *detailTextLabel();
    ImageView *imageView();
    void setBackgroundView(View::Ptr view);
    View *backgroundView() const { return m_backgroundView.get(); }
    void setSelectedBackgroundView(View::Ptr view);
    View *selectedBackgroundView() const { return m_selectedBackgroundView.get(); }

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    // A custom accessory (a switch) replaces the drawn one.
    void setAccessoryView(View::Ptr view);
    View *accessoryView() const { return m_accessoryView.get(); }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // The separator line the table draws under the row.
    void setSeparator(const QColor &color, const EdgeInsets &insets, bool visible);
    // A cell's own inset, when set, wins over the table's.
    void setSeparatorInset(const EdgeInsets &insets);
    std::optional<EdgeInsets> separatorInset() const { return m_ownSeparatorInset; }

    // Swiping: how far the row is slid to the left (negative) over its buttons.
    qreal swipeOffset() const { return m_swipeOffset; }
    void setSwipeOffset(qreal offset);
    void setSwipeActions(std::vector<TableViewRowAction> actions);
    const SwipeButtonsView *swipeButtons() const { return m_swipeButtons.get(); }
    qreal swipeButtonsWidth() const;
    void setSwipeButtonTapHandler(std::function<void(int)> handler);
    // Buttons a row brings itself; they win over the table delegate's.
    void setOwnSwipeActions(std::vector<TableViewRowAction> actions)
    {
        m_ownActions = std::move(actions);
    }
    const std::vector<TableViewRowAction> &ownSwipeActions() const { return m_ownActions; }
    // The finger started to swipe this row.
    virtual void swipeWillBegin() { }

    void layoutSubviews() override;
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    void updateSelectionLook(bool animated);
    qreal accessoryWidth() const;

    Style m_style;
    QString m_reuseIdentifier;
    View::Ptr m_contentView;
    TableCellStyleViews m_styleViews;
    View::Ptr m_backgroundView;
    View::Ptr m_selectedBackgroundView;
    View::Ptr m_accessoryView;
    View::Ptr m_separator;
    std::shared_ptr<SwipeButtonsView> m_swipeButtons;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    AccessoryType m_accessoryType = AccessoryType::None;
    EdgeInsets m_separatorInsets;
    std::optional<EdgeInsets> m_ownSeparatorInset;
    bool m_selected = false;
    bool m_highlighted = false;
    qreal m_swipeOffset = 0;
    std::vector<TableViewRowAction> m_ownActions;
    FrameAnimator m_fade;
};

} // namespace ui
