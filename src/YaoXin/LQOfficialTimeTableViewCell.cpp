/*
 * Shows a push time as a small pill centred in its row, using a button that takes no taps. The
 * card background of the base class is hidden, and the pill is sized from its title at each
 * layout.
 */
#include "LQOfficialTimeTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQTimeLabelFormatHelper.h"
#include "Label.h"

namespace
{
constexpr qreal kPillHeight = 20;
constexpr qreal kPillPadding = 10;
const QString kPillImage = QStringLiteral("YaoXin_Official_Time_Bg");
// Dark on the light grey pill: white there read at 1.6 : 1.
const QColor kTimeInk { 0x4D, 0x4D, 0x4D };
} // namespace

LQOfficialTimeTableViewCell::LQOfficialTimeTableViewCell(const QString &reuseIdentifier)
    : LQOfficialCardCell(reuseIdentifier)
{
    bgImageView().setHidden(true);
    m_timeButton = addButton();
    m_timeButton->titleLabel()->setFont(ui::Font::system(LQOfficialCard::kSmallSize));
    m_timeButton->setTitleColor(kTimeInk);
    m_timeButton->setBackgroundImage(
        ui::Image::named(kPillImage).resizableImage({ 10, 10, 10, 10 }));
    m_timeButton->setContentEdgeInsets({ 0, kPillPadding, 0, kPillPadding });
    m_timeButton->setUserInteractionEnabled(false);
}

QString LQOfficialTimeTableViewCell::timeText(const QString &pushtime)
{
    return LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(
        pushtime, QStringLiteral("MM-dd HH:mm"));
}

void LQOfficialTimeTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    m_timeButton->setTitle(timeText(model.pushtime));
    setNeedsLayout();
}

void LQOfficialTimeTableViewCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    // Must come before the width is read, since it fits the button to its current title and side
    // padding. An empty title gets width 0, because the padding alone would still draw a stub of a
    // pill. The centre is set last, once the size is final: in a 44 point row the 20 point pill
    // starts at y 12.
    m_timeButton->sizeToFit();
    const qreal width = m_timeButton->currentTitle().isEmpty() ? 0 : m_timeButton->bounds().width();
    m_timeButton->setFrame(QRectF(0, 0, width, kPillHeight));
    m_timeButton->setCenter(bounds().center());
}
