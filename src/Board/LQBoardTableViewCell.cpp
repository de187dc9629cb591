/*
 * Fills and lays out a ranking row in two stages. Setup turns a row into texts and colours, starts
 * the image loads and asks for layout; layoutSubviews then measures the texts for the cell's
 * width, places the labels and hands them the finished layouts. Texts laid out ahead through the
 * two static methods match the cell's own only if given the same own flag, colours and width. The
 * text store may be shared with a list, so a cell given none does not write into a shared one.
 */
#include "LQBoardTableViewCell.h"

#include "LQBoardStyle.h"

#include "Font.h"
#include "ImageView.h"
#include "LQImageAddress.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "LayoutLabel.h"
#include "UserText.h"

#include <algorithm>

namespace
{
constexpr qreal kUserRowGap = 8;
constexpr qreal kUserRankWidth = 42;
constexpr qreal kUserPlaceMinimumScale = 0.5;
constexpr qreal kUserFaceSide = 49;
constexpr qreal kUserFaceX = kUserRowGap + kUserRankWidth + kUserRowGap;
constexpr qreal kUserLevelIconShare = 0.375;
constexpr qreal kUserLevelIconInset = 0.3;
// The face starts at 8 + 42 + 8 = 58 and the nickname at 58 + 49 + 8 = 115.
constexpr qreal kUserNameX = kUserFaceX + kUserFaceSide + kUserRowGap;
constexpr qreal kUserBadgeSide = 15;
constexpr qreal kUserBadgeGap = 3;
constexpr qreal kUserScoreRightGap = 16;
constexpr qreal kUserSeparatorX = 20;
const QColor kUserBadgeFill(0xFD, 0xD0, 0x61);
const QColor kUserSeparator(0xDD, 0xDD, 0xDD);

ui::TextStyle userRowStyle(const QFont &font, const QColor &color, Qt::Alignment alignment)
{
    return { .font = font, .color = color, .alignment = alignment };
}

// A text of height centred on the face's middle line.
QRectF userRowLine(qreal x, qreal width, qreal height)
{
    // A badge 15 high gets y = 8 + (49 - 15) / 2 = 25.
    return { x, kUserRowGap + (kUserFaceSide - height) / 2, width, height };
}
} // namespace

LQBoardTableViewCell::LQBoardTableViewCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_rankLabel = std::make_shared<ui::LayoutLabel>();
    m_faceImageView = std::make_shared<ui::ImageView>(
        QRectF(kUserFaceX, kUserRowGap, kUserFaceSide, kUserFaceSide));
    m_faceImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_faceImageView->setBackgroundColor(Qt::white);
    m_faceImageView->setClipsToBounds(true);
    m_faceImageView->setCornerRadius(kUserFaceSide / 2);
    m_faceImageView->setBorderWidth(1);
    const qreal iconSide = kUserFaceSide * kUserLevelIconShare;
    const qreal iconInset = kUserFaceSide * kUserLevelIconInset;
    // The inset is 14.7 and the icon side 18.375, so the icon starts at x = 92.3 and reaches 3.675
    // past the face's right and bottom edges.
    m_levelImageView
        = std::make_shared<ui::ImageView>(QRectF(kUserFaceX + kUserFaceSide - iconInset,
            kUserRowGap + kUserFaceSide - iconInset, iconSide, iconSide));
    m_levelImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_nicknameLabel = std::make_shared<ui::LayoutLabel>();
    m_levBadge = std::make_shared<ui::View>();
    m_levBadge->setBackgroundColor(kUserBadgeFill);
    m_levBadge->setCornerRadius(kUserBadgeSide / 2);
    m_levBadge->setUserInteractionEnabled(false);
    m_levLabel = std::make_shared<ui::LayoutLabel>();
    m_levBadge->addSubview(m_levLabel);
    m_scoreLabel = std::make_shared<ui::LayoutLabel>();
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(kUserSeparator);
    for (const ui::View::Ptr &view :
        std::initializer_list<ui::View::Ptr> { m_rankLabel, m_faceImageView, m_levelImageView,
            m_nicknameLabel, m_levBadge, m_scoreLabel, m_separator })
        contentView().addSubview(view);
    // A row is drawn once and then moved as a picture while the list scrolls.
    contentView().setShouldRasterize(true);
}

LQBoardTableViewCell::Shown LQBoardTableViewCell::shownFor(const Row &row, bool own)
{
    const auto entry = LQLevelTable::entryForLevel(row.level);
    return { .place = row.rank,
        .nickname = ui::UserText::name(row.nickname),
        .lev = row.lev,
        .score = row.score,
        .placeColor = own ? LQBoardStyle::kDark : LQBoardStyle::kPlaceGrey,
        .nicknameColor = entry ? LQBoardStyle::levelColor(entry) : QColor(Qt::black) };
}

void LQBoardTableViewCell::layOutTexts(LQBoardRowTexts &texts, const Shown &shown, qreal width)
{
    static const QFont placeFont = LQBoardStyle::georgia(24);
    static const QFont nicknameFont = ui::Font::system(15);
    static const QFont levFont = ui::Font::system(9);
    static const QFont scoreFont = LQBoardStyle::georgia(16);
    texts.place.layOut(shown.place, userRowStyle(placeFont, shown.placeColor, Qt::AlignCenter),
        kUserRankWidth, kUserPlaceMinimumScale);
    texts.lev.layOut(shown.lev, userRowStyle(levFont, Qt::white, Qt::AlignCenter), kUserBadgeSide);
    // The score goes before the nickname and without a width limit, since its measured width
    // decides what is left for the nickname.
    texts.score.layOut(shown.score,
        userRowStyle(scoreFont, LQBoardStyle::kScoreText, Qt::AlignLeft),
        ui::TextLayout::kUnlimited);
    // The nickname and its badge end a gap before the score.
    const qreal room = width - kUserNameX - kUserBadgeGap - kUserBadgeSide - kUserRowGap
        - texts.score.layout()->size().width() - kUserScoreRightGap;
    // At width 375 with a score 60 wide, room is 375 - 115 - 3 - 15 - 8 - 60 - 16 = 158; a very
    // wide score would make it negative, hence the floor of 0.
    texts.nickname.layOut(shown.nickname,
        userRowStyle(nicknameFont, shown.nicknameColor, Qt::AlignLeft), std::max<qreal>(0, room));
}

void LQBoardTableViewCell::setupWithRow(const Row &row, std::shared_ptr<LQBoardRowTexts> texts)
{
    // A store given here replaces the cell's. Without one, the cell reuses its own only while
    // nobody else holds it: a use count above 1 means it is still kept elsewhere for another row,
    // and laying out into it would replace that row's texts.
    if (texts)
        m_texts = std::move(texts);
    else if (!m_texts || m_texts.use_count() > 1) // not another row's
        m_texts = std::make_shared<LQBoardRowTexts>();
    // This overwrites a colour set through setNicknameColor, so a subclass must set its colour
    // after this call.
    m_shown = shownFor(row, m_own);
    // Clears what the reused cell showed, because a level without an entry sets neither icon nor
    // ring below.
    m_levelImageView->setImage({});
    m_faceImageView->setBorderColor(Qt::transparent);
    // A row that shows the same face again keeps its picture: no flash.
    const QUrl url = LQImageAddress::urlWithSubURLString(row.face);
    // Compared before m_currentUrl is overwritten below; an invalid address never counts as the
    // same face.
    const bool sameFace
        = url.isValid() && url == m_currentUrl && !m_faceImageView->image().isNull();
    const ui::Image placeholder
        = sameFace ? m_faceImageView->image() : ui::Image::named(LQBoardStyle::kHeadPlaceholder);
    m_uid = row.uid;
    m_currentUrl = url;
    LQImageViewWebImage::setWebImageWithSubURLString(*m_faceImageView, row.face, placeholder);
    if (const auto entry = LQLevelTable::entryForLevel(row.level)) {
        LQImageViewWebImage::setWebImageWithSubURLString(
            *m_levelImageView, entry->icon, LQBoardStyle::clearPlaceholder());
        m_faceImageView->setBorderColor(LQBoardStyle::levelColor(entry));
    }
    setNeedsLayout();
}

void LQBoardTableViewCell::setOwnRow(bool own)
{
    // Kept across setupWithRow, so a reused cell stays an own row until this is called with false.
    m_own = own;
    m_shown.placeColor = own ? LQBoardStyle::kDark : LQBoardStyle::kPlaceGrey;
    setNeedsLayout();
}

void LQBoardTableViewCell::setNicknameColor(const QColor &color)
{
    m_shown.nicknameColor = color;
    setNeedsLayout();
}

QColor LQBoardTableViewCell::ringColor() const
{
    const QColor color = m_faceImageView->borderColor();
    // Setup marks a missing ring with a transparent border, which callers get as an invalid
    // colour.
    return color.alpha() == 0 ? QColor() : color;
}

void LQBoardTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal width = bounds().width();
    // Layout can come before the first setup; the texts are then empty.
    if (!m_texts)
        m_texts = std::make_shared<LQBoardRowTexts>();
    layOutTexts(*m_texts, m_shown, width);
    const LQBoardRowTexts &texts = *m_texts;
    const ui::TextLayout &place = *texts.place.layout();
    m_rankLabel->setFrame(userRowLine(kUserRowGap, place.width(), place.exactSize().height()));
    // Within the width the nickname was laid out in, so the label draws that layout.
    const ui::TextLayout &name = *texts.nickname.layout();
    const qreal nameWidth = std::min(name.size().width(), name.width());
    m_nicknameLabel->setFrame(userRowLine(kUserNameX, nameWidth, name.exactSize().height()));
    // The badge follows the drawn name: a name 80 wide puts it at 115 + 80 + 3 = 198.
    m_levBadge->setFrame(
        userRowLine(kUserNameX + nameWidth + kUserBadgeGap, kUserBadgeSide, kUserBadgeSide));
    const ui::TextLayout &lev = *texts.lev.layout();
    // In the badge's coordinates, since the label is its subview.
    m_levLabel->setFrame({ 0, (kUserBadgeSide - lev.exactSize().height()) / 2, lev.width(),
        lev.exactSize().height() });
    const QSizeF score = texts.score.layout()->size();
    m_scoreLabel->setFrame(userRowLine(width - kUserScoreRightGap - score.width(), score.width(),
        texts.score.layout()->exactSize().height()));
    texts.place.show(*m_rankLabel);
    texts.nickname.show(*m_nicknameLabel);
    texts.lev.show(*m_levLabel);
    texts.score.show(*m_scoreLabel);
    m_separator->setFrame({ kUserSeparatorX, 0, width - kUserSeparatorX, 0.5 });
}
