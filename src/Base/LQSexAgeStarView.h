#pragma once

#include "View.h"

namespace ui
{
class Button;
}

// A user's sex-and-age badge followed by a constellation badge, side by side,
// at the left of the view and centred vertically (or centred on both axes).
class LQSexAgeStarView : public ui::View
{
public:
    static constexpr qreal kNoAgeWidth = 15;
    static constexpr qreal kBadgeGap = 3;

    explicit LQSexAgeStarView(const QRectF &frame = {});

    // Sex 1 is a man, anything else a woman; age 0 shows no age; an empty
    // constellation hides its badge (which still counts for the width).
    void setDataWithSex(qint64 sex, qint64 age, const QString &cons);

    bool alignCenter() const { return m_alignCenter; }
    void setAlignCenter(bool center);
    ui::View *view() const { return m_view.get(); }
    ui::Button *sexAgeButton() const { return m_sexAgeButton.get(); }
    ui::Button *starButton() const { return m_starButton.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_view;
    std::shared_ptr<ui::Button> m_sexAgeButton;
    std::shared_ptr<ui::Button> m_starButton;
    bool m_alignCenter = false;
};
