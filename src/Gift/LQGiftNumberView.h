#pragma once

#include "View.h"

#include <QList>

namespace ui
{
class ImageView;
}

// A count drawn in digit pictures: "x" then the digits, one slot each. Five
// slots are made up front; a longer text adds slots, which are kept.
class LQGiftNumberView : public ui::View
{
public:
    static constexpr qreal kFirstSlotWidth = 14.4;
    static constexpr qreal kSlotWidth = 18;
    static constexpr int kInitialSlots = 5;

    explicit LQGiftNumberView(const QRectF &frame = {});

    // Shows "x" followed by the text; slots after it keep their pictures.
    void setupWithNumber(const QString &number);
    // The slot at index; one past the last adds a slot; others out of range give null.
    ui::ImageView *imageViewAtIndex(int index);
    void clearImageView();
    const QList<std::shared_ptr<ui::ImageView>> &numberViewArray() const { return m_slots; }

private:
    std::shared_ptr<ui::ImageView> makeSlot(int index, qreal width);

    QList<std::shared_ptr<ui::ImageView>> m_slots;
};
