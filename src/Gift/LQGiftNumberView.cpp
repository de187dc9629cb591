/*
 * Turns a number's text into a row of picture slots, adding slots when the text outgrows them.
 */
#include "LQGiftNumberView.h"

#include "ImageView.h"

LQGiftNumberView::LQGiftNumberView(const QRectF &frame)
    : View(frame)
{
    // The slot for the "x" is narrower, but the next one still starts at 18, since positions are
    // multiples of kSlotWidth.
    for (int i = 0; i < kInitialSlots; ++i)
        m_slots.append(makeSlot(i, i == 0 ? kFirstSlotWidth : kSlotWidth));
}

std::shared_ptr<ui::ImageView> LQGiftNumberView::makeSlot(int index, qreal width)
{
    auto slot = std::make_shared<ui::ImageView>(QRectF(kSlotWidth * index, 0, width, height()));
    slot->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(slot);
    return slot;
}

ui::ImageView *LQGiftNumberView::imageViewAtIndex(int index)
{
    if (index < 0 || index > m_slots.size())
        return nullptr;
    // The row grows by one slot at a time, which leaves no gaps. setupWithNumber counts up from 0
    // and so never gets null here: "100000" makes seven characters and adds slots at 90 and 108.
    if (index == m_slots.size())
        m_slots.append(makeSlot(index, kSlotWidth));
    return m_slots.at(index).get();
}

void LQGiftNumberView::setupWithNumber(const QString &number)
{
    const QString text = QStringLiteral("x") + number;
    for (int k = 0; k < text.size(); ++k) {
        ui::ImageView *slot = imageViewAtIndex(k);
        if (!slot->superview())
            addSubview(m_slots.at(k));
        // Only "x" and digits have pictures; any other character leaves its slot empty.
        const QChar c = text.at(k);
        if (c == QLatin1Char('x'))
            slot->setImage(ui::Image::named(QStringLiteral("send_gifts_x")));
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            slot->setImage(ui::Image::named(QStringLiteral("send_gifts_number%1").arg(c)));
        else
            slot->setImage({});
    }
}

void LQGiftNumberView::clearImageView()
{
    for (const auto &slot : m_slots)
        slot->setImage({});
}
