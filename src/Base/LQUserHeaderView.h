#pragma once

#include "Image.h"
#include "View.h"

namespace ui
{
class ImageView;
}
class LQFillImageButton;

// A user's head image as a circle inside a ring of the level's colour, with
// the level's icon at the ring's lower right.
class LQUserHeaderView : public ui::View
{
public:
    static constexpr qreal kDefaultBorder = 3;
    static constexpr float kDefaultLevelScale = 1.0f / 3.0f;

    explicit LQUserHeaderView(const QRectF &frame = {});

    // Head image by key; ring and icon from the level's entry (white ring and
    // no icon when there is none).
    void setHeaderImageWithHeaderUrl(
        const QString &key, const ui::Image &placeholder, const QString &level);
    void setHeaderImageWithHeaderUrl(const QString &key, const ui::Image &placeholder);
    // The default picture and no icon; the ring keeps its colour.
    void resetHeaderView();

    qreal border() const { return m_border; }
    void setBorder(qreal border);
    qreal levelScale() const { return m_levelScale; }
    void setLevelScale(qreal scale);

    ui::View *bgView() const { return m_bgView.get(); }
    LQFillImageButton *headerButton() const { return m_headerButton.get(); }
    ui::ImageView *levelImageView() const { return m_levelImageView.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_view;
    std::shared_ptr<ui::View> m_bgView;
    std::shared_ptr<LQFillImageButton> m_headerButton;
    std::shared_ptr<ui::ImageView> m_levelImageView;
    qreal m_border = kDefaultBorder;
    qreal m_levelScale = kDefaultLevelScale;
};
