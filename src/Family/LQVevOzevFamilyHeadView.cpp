/*
 * Shows one family above two week buttons and turns taps into two callbacks. A tap on a week
 * button goes through onClickSubTypeBtn, which updates the selection and then reports the type; a
 * tap on the family area reports m_fid and m_fname. setupHeadViewWithLogo and clearHeadView fill
 * and empty the same subviews, and both ask for a new layout because positions depend on the text
 * widths. The empty m_fid is what marks the head as having no family.
 */
#include "LQVevOzevFamilyHeadView.h"

#include "LQFamilyStyle.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQRoundRectLabel.h"
#include "Label.h"
#include "TapGestureRecognizer.h"
#include "UserText.h"

namespace
{
constexpr qreal kHeadLogoSide = 72;
constexpr qreal kHeadLogoTop = 22;
// The logo's bottom edge, 22 + 72 = 94, plus 8.
constexpr qreal kHeadNameTop = 102;
constexpr qreal kHeadLineHeight = 22;
constexpr qreal kHeadGap = 4;
constexpr qreal kHeadBadgeSide = 15;
constexpr qreal kHeadWeekWidth = 64;
constexpr qreal kHeadWeekHeight = 26;
constexpr qreal kHeadWeekBottom = 14;
const QColor kHeadBackground(0xFF, 0xF6, 0xE0);
const QColor kHeadName(0x5A, 0x4A, 0x2C);
const QColor kHeadWeekText(0x85, 0x81, 0x75);
const QColor kHeadWeekSelected(0xFD, 0xD0, 0x61);
} // namespace

LQVevOzevFamilyHeadView::LQVevOzevFamilyHeadView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(kHeadBackground);
    m_familyArea = std::make_shared<ui::View>();
    m_familyArea->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { onTapFamilyView(); }));
    addSubview(m_familyArea);
    m_familyImageView = std::make_shared<ui::ImageView>();
    m_familyImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_familyImageView->setClipsToBounds(true);
    // Half the side, 36, together with clipping makes the square logo a circle.
    m_familyImageView->setCornerRadius(kHeadLogoSide / 2);
    m_familyNameLabel = std::make_shared<ui::Label>();
    m_familyNameLabel->setFont(ui::Font::bold(16));
    m_familyNameLabel->setTextColor(kHeadName);
    m_familyHostLabel = std::make_shared<ui::Label>();
    m_levLabel = std::make_shared<LQRoundRectLabel>();
    m_levLabel->setFont(ui::Font::system(9));
    m_levLabel->setTextColor(Qt::white);
    m_levLabel->setTextAlignment(Qt::AlignCenter);
    m_levLabel->setCorner(LQFamilyStyle::kLevelBadge, kHeadBadgeSide / 2);
    m_rankBtn = std::make_shared<ui::Button>();
    // Serves as a picture with text; without its own touches, a tap on it counts for the family
    // area.
    m_rankBtn->setUserInteractionEnabled(false);
    // The list names the base pointer type because the five pointers have different types.
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> {
             m_familyImageView, m_familyNameLabel, m_familyHostLabel, m_levLabel, m_rankBtn })
        m_familyArea->addSubview(view);
    m_thisWeekBtn = makeWeekButton(QStringLiteral("本周"), kThisWeekTag);
    m_lastWeekBtn = makeWeekButton(QStringLiteral("上周"), kLastWeekTag);
    // Comes after all subviews are made, since this call and the next use them without a check.
    clearHeadView();
    setCurrentType(ThisWeek);
}

std::shared_ptr<ui::Button> LQVevOzevFamilyHeadView::makeWeekButton(const QString &title, int tag)
{
    auto button = std::make_shared<ui::Button>();
    button->setTitle(title);
    // The tag is how the shared click method tells the two buttons apart.
    button->setTag(tag);
    button->titleLabel()->setFont(ui::Font::system(13));
    button->setTitleColor(kHeadWeekText);
    button->setTitleColor(Qt::white, ui::Control::Selected);
    button->setCornerRadius(kHeadWeekHeight / 2);
    button->addTarget(ui::Control::TouchUpInside,
        [this](ui::Control &control) { onClickSubTypeBtn(static_cast<ui::Button &>(control)); });
    addSubview(button);
    return button;
}

void LQVevOzevFamilyHeadView::setCurrentType(int type)
{
    // Stored before the check, so currentType() also returns a value that matches no button; the
    // board view then sends no request.
    m_currentType = type;
    if (type != ThisWeek && type != LastWeek)
        return;
    m_thisWeekBtn->setSelected(type == ThisWeek);
    m_lastWeekBtn->setSelected(type == LastWeek);
    // Title colours are set per state, but the background is one colour, so it is repainted with
    // each change.
    for (ui::Button *button : { m_thisWeekBtn.get(), m_lastWeekBtn.get() })
        button->setBackgroundColor(button->isSelected() ? kHeadWeekSelected : Qt::white);
}

void LQVevOzevFamilyHeadView::onClickSubTypeBtn(ui::Button &button)
{
    // Stops a second tap on the chosen week from starting another load.
    if (button.isSelected())
        return;
    const int type = button.tag() == kLastWeekTag ? LastWeek : ThisWeek;
    // Must precede the handler, because the board view reads currentType() inside it. Calling
    // setCurrentType directly moves the selection without telling the handler.
    setCurrentType(type);
    if (subTypeClickHandler)
        subTypeClickHandler(type);
}

void LQVevOzevFamilyHeadView::onTapFamilyView()
{
    if (familyViewClickHandler && !m_fid.isEmpty())
        familyViewClickHandler(m_fid, m_fname);
}

void LQVevOzevFamilyHeadView::setupHeadViewWithLogo(const QString &logo, const QString &familyName,
    const QString &familyHost, const QString &hostLevel, const QString &hostLev,
    const QString &score, const QString &fid)
{
    m_fid = fid;
    // Kept as received for the tap callback; the label below shows the form UserText gives.
    m_fname = familyName;
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_familyImageView, logo, ui::Image::named(LQFamilyStyle::kFamilyPlaceholder));
    m_familyNameLabel->setText(ui::UserText::name(familyName));
    // The two similar arguments differ in use: hostLevel picks the colour of the host text,
    // hostLev is the text of the badge.
    m_familyHostLabel->setAttributedText(LQFamilyStyle::hostText(
        familyHost, LQFamilyStyle::levelColorText(hostLevel), LQFamilyStyle::kHeadHostPrefix));
    m_levLabel->setText(hostLev);
    m_levLabel->setHidden(false);
    LQFamilyStyle::showPlaceChange(*m_rankBtn, score);
    setNeedsLayout();
}

void LQVevOzevFamilyHeadView::clearHeadView()
{
    m_familyImageView->setImage(ui::Image::named(LQFamilyStyle::kFamilyPlaceholder));
    m_familyNameLabel->setText({});
    m_familyHostLabel->setText({});
    // Hiding the badge also frees its room in layoutSubviews, which centres the host alone.
    m_levLabel->setHidden(true);
    m_rankBtn->setImage({});
    m_rankBtn->setTitle({});
    m_fid.clear();
    m_fname.clear();
    setNeedsLayout();
}

void LQVevOzevFamilyHeadView::layoutSubviews()
{
    const qreal w = bounds().width();
    // Measured from the bottom, so when the head is stretched the buttons move down while the
    // family keeps its distance from the top. The family area ends here too, which keeps the two
    // touch areas apart.
    const qreal weekTop = bounds().height() - kHeadWeekBottom - kHeadWeekHeight;
    m_familyArea->setFrame({ 0, 0, w, weekTop });
    m_familyImageView->setFrame(
        { (w - kHeadLogoSide) / 2, kHeadLogoTop, kHeadLogoSide, kHeadLogoSide });
    m_familyNameLabel->sizeToFit();
    const QSizeF change = m_rankBtn->sizeThatFits({});
    const qreal nameWidth = std::min(m_familyNameLabel->bounds().width(), w / 2);
    // Name, gap and place change are centred as one group. With a width of 375, a name of 100 and
    // a change of 20, the group starts at (375 - 100 - 4 - 20) / 2 = 125.5 and leaves 125.5 on the
    // right. A name is held to half the width.
    const qreal nameX = (w - nameWidth - kHeadGap - change.width()) / 2;
    m_familyNameLabel->setFrame({ nameX, kHeadNameTop, nameWidth, kHeadLineHeight });
    m_rankBtn->setFrame(
        { nameX + nameWidth + kHeadGap, kHeadNameTop, change.width(), kHeadLineHeight });
    m_familyHostLabel->sizeToFit();
    const qreal hostWidth = std::min(m_familyHostLabel->bounds().width(), w * 2 / 3);
    // A shown badge takes 4 + 15 = 19. For a width of 375 and a host of 150 the line starts at
    // (375 - 150 - 19) / 2 = 103.
    const qreal badge = m_levLabel->isHidden() ? 0 : kHeadGap + kHeadBadgeSide;
    const qreal hostX = (w - hostWidth - badge) / 2;
    const qreal hostTop = kHeadNameTop + kHeadLineHeight + kHeadGap;
    m_familyHostLabel->setFrame({ hostX, hostTop, hostWidth, kHeadLineHeight });
    m_levLabel->setFrame({ hostX + hostWidth + kHeadGap,
        hostTop + (kHeadLineHeight - kHeadBadgeSide) / 2, kHeadBadgeSide, kHeadBadgeSide });
    // The buttons stand 12 apart: at a width of 375 they start at 117.5 and 193.5.
    const qreal weeksX = (w - 2 * kHeadWeekWidth - kHeadGap * 3) / 2;
    m_thisWeekBtn->setFrame({ weeksX, weekTop, kHeadWeekWidth, kHeadWeekHeight });
    m_lastWeekBtn->setFrame(
        { weeksX + kHeadWeekWidth + kHeadGap * 3, weekTop, kHeadWeekWidth, kHeadWeekHeight });
}
