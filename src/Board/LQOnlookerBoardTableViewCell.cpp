/*
 * Draws one row of a ranking board in two forms that share a band, a place, a round head, a level
 * frame and a number. The constructor builds the views of both forms once, and each setup method
 * fills them again for a new user. A fill first runs fillCommon, which resets what the last user
 * left and picks the visible form, then sets the form's own texts, and applies the level colours
 * last. Scales and shifts are only stored during a fill; layoutSubviews turns them into frames and
 * transforms, so a fill ends up on screen after the next layout.
 */
#include "LQOnlookerBoardTableViewCell.h"

#include "LQBoardPlaceText.h"
#include "LQBoardStyle.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQImageViewWebImage.h"
#include "LQLevelDataModel.h"
#include "LQLevelTable.h"
#include "LQSexAgeButton.h"
#include "Label.h"
#include "Screen.h"
#include "UserText.h"

#include <algorithm>

namespace
{
constexpr qreal kOnlookerBandWidth = 74;
constexpr qreal kOnlookerBandHeight = 44;
constexpr qreal kOnlookerRangeX = 4;
constexpr qreal kOnlookerRangeWidth = 66;
constexpr qreal kOnlookerPortraitX = 74;
constexpr qreal kOnlookerFrameSide = 22;
constexpr qreal kOnlookerTextX = 144;
constexpr qreal kOnlookerBadgeSide = 15;
constexpr qreal kOnlookerBadgeGap = 3;
constexpr qreal kOnlookerNumberWidth = 110;
constexpr qreal kOnlookerRightGap = 16;
constexpr qreal kOnlookerDesignWidth = 375;
// At 0.7 the head of 60 is drawn 42 wide, so each edge moves in by (60 - 42) / 2 = 9. The shift of
// -9 below moves the level frame by the same amount and keeps it on the head's corner; change the
// two together.
constexpr qreal kOnlookerFarScale = 0.7;
constexpr qreal kOnlookerFarFrameShift = -9;
constexpr qreal kOnlookerFarPlaceDrop = 10;
constexpr qreal kOnlookerNarrowPlaceDrop = 5;
constexpr qreal kOnlookerNumberRise = -10;
constexpr int kOnlookerPodium = 3;
constexpr int kOnlookerBandedPlaces = 10;
const QColor kOnlookerFarGrey(0xC0, 0xC0, 0xD4);
const QColor kOnlookerTimeGrey(0x99, 0x99, 0x99);
const QColor kOnlookerBadgeFill(0xFD, 0xD0, 0x61);
const QString kOnlookerTip = QStringLiteral("真人围观");
// The caption names hours, so the number given to an online row has to be in hours already.
const QString kOnlineTip = QStringLiteral("在线时长(时)");

std::shared_ptr<ui::Button> onlookerBadge()
{
    auto badge = ui::Button::create();
    badge->setBackgroundColor(kOnlookerBadgeFill);
    badge->setTitleColor(Qt::white);
    badge->titleLabel()->setFont(ui::Font::system(9));
    badge->setClipsToBounds(true);
    badge->setUserInteractionEnabled(false); // the row takes the tap
    return badge;
}

// Expects six digits without a leading '#', in upper or lower case.
bool isWhite(const QString &hex)
{
    return hex.compare(QLatin1String("ffffff"), Qt::CaseInsensitive) == 0;
}
} // namespace

LQOnlookerBoardTableViewCell::LQOnlookerBoardTableViewCell(
    Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , m_size(LQBoardPlaceText::scale())
{
    m_headImage = std::make_shared<ui::ImageView>();
    m_headImage->setContentMode(ui::ContentMode::ScaleToFill);
    m_rangeLabel = LQBoardStyle::label(LQBoardStyle::georgia(26), kOnlookerFarGrey);
    m_rangeLabel->setTextAlignment(Qt::AlignCenter);
    m_portraitImageView = std::make_shared<ui::ImageView>();
    m_portraitImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Half the side gives a full circle, and the clipping below is what cuts the picture to it.
    m_portraitImageView->setCornerRadius(kPortraitSide / 2);
    m_portraitImageView->setClipsToBounds(true);
    m_faceLevelImageView = std::make_shared<ui::ImageView>();
    m_faceLevelImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_nicknameLabel = LQBoardStyle::label(ui::Font::system(15), Qt::black);
    m_centralNicknameLabel = LQBoardStyle::label(ui::Font::system(15), Qt::black);
    m_levBtn = onlookerBadge();
    m_centralLevBtn = onlookerBadge();
    m_timeLabel = LQBoardStyle::label(ui::Font::system(12), kOnlookerTimeGrey);
    m_sexAgeBtn = std::make_shared<LQSexAgeButton>();
    m_centralSexAgeButton = std::make_shared<LQSexAgeButton>();
    m_sexAgeBtn->setUserInteractionEnabled(false);
    m_centralSexAgeButton->setUserInteractionEnabled(false);
    m_rankImageVIew = std::make_shared<ui::ImageView>();
    m_centralRankImageView = std::make_shared<ui::ImageView>();
    m_numberLabel = LQBoardStyle::label(LQBoardStyle::georgia(18), LQBoardPlaceText::kTopColor);
    m_numberLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tipLabel = LQBoardStyle::label(ui::Font::system(11), kOnlookerTimeGrey);
    m_tipLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The order of this list is the stacking order: the band lies under the place text, and the
    // level frame lies over the head.
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> { m_headImage,
             m_rangeLabel, m_portraitImageView, m_faceLevelImageView, m_nicknameLabel, m_levBtn,
             m_timeLabel, m_sexAgeBtn, m_rankImageVIew, m_centralNicknameLabel, m_centralLevBtn,
             m_centralSexAgeButton, m_centralRankImageView, m_numberLabel, m_tipLabel })
        contentView().addSubview(view);
    // A row is drawn once and then moved as a picture while the list scrolls.
    contentView().setShouldRasterize(true);
}

// Places 4 to 10 share one picture. Place 11, or a place of 0 from text that is not a number, has
// no band and gives an empty name.
QString LQOnlookerBoardTableViewCell::bandImageName(int place)
{
    switch (place) {
    case 1:
        return QStringLiteral("icon_board_range_orange_normal");
    case 2:
        return QStringLiteral("icon_board_range_orange_middle");
    case 3:
        return QStringLiteral("icon_board_range_orange_light");
    default:
        return place >= 4 && place <= kOnlookerBandedPlaces
            ? QStringLiteral("icon_board_range_orange_extreme_light")
            : QString();
    }
}

void LQOnlookerBoardTableViewCell::setupImageWithRange(int place)
{
    m_bandName = bandImageName(place);
    // An empty image is set on purpose for a place without a band, so that a reused row drops its
    // old one.
    m_headImage->setImage(m_bandName.isEmpty() ? ui::Image() : ui::Image::named(m_bandName));
}

// Changes the caption's text but not whether it is shown. Empty text keeps the present caption,
// and the next fill writes its own text over it.
void LQOnlookerBoardTableViewCell::setupTipMessage(const QString &text)
{
    if (!text.isEmpty())
        m_tipLabel->setText(text);
}

void LQOnlookerBoardTableViewCell::showForm(bool online)
{
    for (ui::View *view : std::initializer_list<ui::View *> {
             m_nicknameLabel.get(), m_levBtn.get(), m_timeLabel.get(), m_rankImageVIew.get() })
        view->setHidden(online);
    for (ui::View *view : std::initializer_list<ui::View *> {
             m_centralNicknameLabel.get(), m_centralLevBtn.get(), m_centralRankImageView.get() })
        view->setHidden(!online);
    // Both sex and age buttons stay hidden in either form, although fillCommon keeps their data up
    // to date.
    m_sexAgeBtn->setHidden(true);
    m_centralSexAgeButton->setHidden(true);
}

void LQOnlookerBoardTableViewCell::placeText(const QString &rank, int place, bool isMe, bool online)
{
    if (place <= kOnlookerPodium) {
        const QString prefix = online ? QStringLiteral("TOP") : QStringLiteral("TOP ");
        m_rangeLabel->setAttributedText(LQBoardPlaceText::top(prefix, rank, 12, 30 * m_size));
        const qreal width = ui::Screen::main().bounds().width();
        // The head shrinks with screens narrower than 375 and never grows beyond its full size. A
        // width of 320 gives 320 / 375 = 0.853, and the level frame then moves by -(1 - 0.853) *
        // 60 / 2, about -4.4 both ways. From 375 up the scale is 1 and nothing moves.
        m_portraitScale = std::min<qreal>(1, width / kOnlookerDesignWidth);
        m_rangeShift = { 0, width < kOnlookerDesignWidth ? kOnlookerNarrowPlaceDrop : 0 };
        const qreal frame = -(1 - m_portraitScale) * kPortraitSide / 2;
        m_frameShift = { frame, frame };
        return;
    }
    const QString text = (online ? QStringLiteral(" %1") : QStringLiteral("  %1")).arg(rank);
    // Beyond the podium the user's own place stands out in the top colour, while other places are
    // grey.
    m_rangeLabel->setAttributedText(ui::AttributedString(text,
        { .font = LQBoardStyle::georgia(26 * m_size),
            .foregroundColor = isMe ? LQBoardPlaceText::kTopColor : kOnlookerFarGrey }));
    m_portraitScale = kOnlookerFarScale;
    m_rangeShift = { 0, kOnlookerFarPlaceDrop };
    m_frameShift = { kOnlookerFarFrameShift, kOnlookerFarFrameShift };
}

// Has to run before the form's own fill. It puts ring, level frame and images back to nothing, and
// the level methods may return early without touching them.
void LQOnlookerBoardTableViewCell::fillCommon(const Fill &fill, bool online)
{
    // Text that is not a number becomes place 0.
    const int place = fill.rank.toInt();
    setupImageWithRange(place);
    m_uid = fill.uid;
    showForm(online);
    placeText(fill.rank, place, fill.isMe, online);
    m_numberLabel->setText(fill.number);
    m_rankImageVIew->setImage({});
    m_centralRankImageView->setImage({});
    m_faceLevelImageView->setImage({});
    // This is the state that ringColor reports as no ring.
    m_portraitImageView->setBorderWidth(0);
    m_portraitImageView->setBorderColor(Qt::transparent);
    m_sexAgeBtn->setDataWithSex(fill.sex, fill.age);
    m_centralSexAgeButton->setDataWithSex(fill.sex, fill.age);
    m_tipLabel->setHidden(!fill.tip);
    m_tipLabel->setText(online ? kOnlineTip : kOnlookerTip);
    // Without a caption below it, a podium row's number is raised by 10; with one it stays at
    // rest, as it does on the lower places.
    m_numberShift = !fill.tip && place <= kOnlookerPodium ? kOnlookerNumberRise : 0;
    // The new texts change the name's width and thus the badge's position, and the stored scale
    // and shifts take effect only in layoutSubviews.
    setNeedsLayout();
}

void LQOnlookerBoardTableViewCell::setupOnlookerBoard(const Fill &fill)
{
    fillCommon(fill, false);
    LQImageViewWebImage::setWebImageWithSubURLString(*m_portraitImageView, fill.portrait, {});
    m_nicknameLabel->setText(ui::UserText::name(fill.nickname));
    // Black is the default that the level fill at the end may replace, so the two must stay in
    // this order.
    m_nicknameLabel->setTextColor(Qt::black);
    m_centralNicknameLabel->setText({});
    m_timeLabel->setText(fill.time);
    m_levBtn->setTitle(fill.lev);
    fillOnlookerLevel(fill.level);
}

void LQOnlookerBoardTableViewCell::setupOnlineBoard(const Fill &fill)
{
    fillCommon(fill, true);
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_portraitImageView, fill.portrait, ui::Image::named(LQBoardStyle::kHeadPlaceholder));
    // Only the central views carry the name here. The onlooker form's name and time are emptied so
    // that no earlier user's text stays in the hidden labels.
    m_centralNicknameLabel->setText(ui::UserText::name(fill.nickname));
    m_centralNicknameLabel->setTextColor(Qt::black);
    m_nicknameLabel->setText({});
    m_timeLabel->setText({});
    m_centralLevBtn->setTitle(fill.lev);
    fillOnlineLevel(fill);
}

// From level 2 on, the ring in the level's colour (white stays white) and
// the nickname in it (white drawn black).
void LQOnlookerBoardTableViewCell::fillOnlookerLevel(const QString &level)
{
    if (level.isEmpty() || level.toInt() < 2)
        return;
    // A level that the table does not know leaves the row as fillCommon and the caller set it:
    // black name, no ring, no level frame.
    const auto entry = LQLevelTable::entryForLevel(level);
    if (!entry)
        return;
    const QColor color = LQColor::colorWithHex(entry->color);
    m_nicknameLabel->setTextColor(isWhite(entry->color) ? QColor(Qt::black) : color);
    setLevelIcon(entry->icon);
    m_portraitImageView->setBorderWidth(1);
    m_portraitImageView->setBorderColor(color);
}

// From level 1 on, nickname and ring both in the level's colour, white drawn black.
void LQOnlookerBoardTableViewCell::fillOnlineLevel(const Fill &fill)
{
    // Empty text, or text that does not read as a number, counts as no level and ends here.
    if (fill.level.isEmpty() || fill.level.toInt() < 1)
        return;
    const auto entry = LQLevelTable::entryForLevel(fill.level);
    if (!entry)
        return;
    const QColor color = LQBoardStyle::levelColor(entry);
    m_centralNicknameLabel->setTextColor(color);
    m_portraitImageView->setBorderWidth(1);
    m_portraitImageView->setBorderColor(color);
    setLevelIcon(entry->icon);
}

void LQOnlookerBoardTableViewCell::setLevelIcon(const QString &icon)
{
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_faceLevelImageView, icon, LQBoardStyle::clearPlaceholder());
}

// Reads the ring back from the head view itself, so there is no second copy of the colour to keep
// in step. A width of zero or a fully transparent colour gives an invalid QColor.
QColor LQOnlookerBoardTableViewCell::ringColor() const
{
    const QColor color = m_portraitImageView->borderColor();
    return m_portraitImageView->borderWidth() <= 0 || color.alpha() == 0 ? QColor() : color;
}

void LQOnlookerBoardTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal width = bounds().width();
    const qreal middle = bounds().height() / 2;
    const auto place = [](ui::View &view, const QRectF &frame, const QTransform &transform) {
        // The old transform is cleared before the frame is set, and the new one comes last.
        // Otherwise the scale or shift of an earlier layout would mix into the new frame when the
        // row is laid out again.
        view.setTransform({});
        view.setFrame(frame);
        view.setTransform(transform);
    };
    m_headImage->setFrame(
        { 0, middle - kOnlookerBandHeight / 2, kOnlookerBandWidth, kOnlookerBandHeight });
    place(*m_rangeLabel, { kOnlookerRangeX, middle - 20, kOnlookerRangeWidth, 40 },
        QTransform::fromTranslate(m_rangeShift.x(), m_rangeShift.y()));
    const QRectF portrait(
        kOnlookerPortraitX, middle - kPortraitSide / 2, kPortraitSide, kPortraitSide);
    place(*m_portraitImageView, portrait, QTransform::fromScale(m_portraitScale, m_portraitScale));
    // At rest the level frame fills the head's lower right corner. On a far place the head's right
    // edge is drawn at 104 + 21 = 125, which is also 134 - 9, the shifted edge of the frame.
    place(*m_faceLevelImageView,
        { portrait.right() - kOnlookerFrameSide, portrait.bottom() - kOnlookerFrameSide,
            kOnlookerFrameSide, kOnlookerFrameSide },
        QTransform::fromTranslate(m_frameShift.x(), m_frameShift.y()));
    const qreal numberX = width - kOnlookerRightGap - kOnlookerNumberWidth;
    // The number ends at middle - 16 + 22 = middle + 6, exactly where the caption below begins.
    place(*m_numberLabel, { numberX, middle - 16, kOnlookerNumberWidth, 22 },
        QTransform::fromTranslate(0, m_numberShift));
    m_tipLabel->setFrame({ numberX, middle + 6, kOnlookerNumberWidth, 16 });
    // Leaves room for the badge and 8 more before the number. A row 375 wide has numberX = 249 and
    // 249 - 144 - 15 - 8 = 82 for the name. Below 293 the result would be negative, hence the
    // floor of 0.
    const qreal textWidth = std::max<qreal>(0, numberX - kOnlookerTextX - kOnlookerBadgeSide - 8);
    const auto nameWithBadge = [&](ui::Label &name, ui::Button &badge, qreal centreY) {
        const QSizeF fits = name.sizeThatFits({ textWidth, 30 });
        // The badge follows the name's real width, capped at textWidth so that a long name cannot
        // push it into the number. A name 50 wide puts the badge at 144 + 50 + 3 = 197.
        const qreal nameWidth = std::min(fits.width(), textWidth);
        name.setFrame({ kOnlookerTextX, centreY - fits.height() / 2, nameWidth, fits.height() });
        badge.setFrame({ kOnlookerTextX + nameWidth + kOnlookerBadgeGap,
            centreY - kOnlookerBadgeSide / 2, kOnlookerBadgeSide, kOnlookerBadgeSide });
        badge.setCornerRadius(kOnlookerBadgeSide / 2);
    };
    // Both forms are laid out whichever one is visible. The onlooker name sits 10 above the middle
    // to leave room for the time line; the central name sits on the middle.
    nameWithBadge(*m_nicknameLabel, *m_levBtn, middle - 10);
    nameWithBadge(*m_centralNicknameLabel, *m_centralLevBtn, middle);
    m_timeLabel->setFrame({ kOnlookerTextX, middle + 3, textWidth, 18 });
}
