#pragma once

#include "CollectionReusableView.h"

namespace ui
{

// One item of a collection: a content view that the owner fills and an
// optional selected-background view shown while selected or highlighted.
class CollectionViewCell : public CollectionReusableView
{
public:
    using Ptr = std::shared_ptr<CollectionViewCell>;

    explicit CollectionViewCell(const QRectF &frame = {});

    View &contentView() const { return *m_contentView; }
    void setSelectedBackgroundView(View::Ptr view);
    View *selectedBackgroundView() const { return m_selectedBackgroundView.get(); }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void updateSelectionLook();

    View::Ptr m_contentView;
    View::Ptr m_selectedBackgroundView;
    bool m_selected = false;
    bool m_highlighted = false;
};

} // namespace ui
