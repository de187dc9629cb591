#include "LQBoardTableViewCell.h"

#include "LQBoardStyle.h"

#include "Font.h"
#include "ImageView.h"
#include "LQImageAddress.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "LQRoundRectLabel.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kUserRowGap = 8;
constexpr qreal kUserRankWidth = 42;
constexpr qreal kUserFaceSide = 49;
constexpr qreal kUserFaceX = kUserRowGap + kUserRankWidth + kUserRowGap;
constexpr qreal kUserLevelIconShare = 0.375;
constexpr qreal kUserLevelIconInset = 0.3;
constexpr qreal kUserNameX = kUserFaceX + kUserFaceSide + kUserRowGap;
constexpr qreal kUserBadgeSide = 15;
constexpr qreal kUserBadgeGap = 3;
constexpr qreal kUserScoreRightGap = 16;
constexpr qreal kUserSeparatorX = 20;
const QColor kUserBadgeFill { "#FDD061" };
const QColor kUserSeparator { "#DDDDDD" };
} // namespace

LQBoardTableViewCell::LQBoardTableViewCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_rankLabel = LQBoardStyle::label(LQBoardStyle::georgia(24), LQBoardStyle::kPlaceGrey);
    m_rankLabel->setFrame({ kUserRowGap, kUserRowGap, kUserRankWidth, kUserFaceSide });
    m_rankLabel->setBackgroundColor(Qt::white);
    m_rankLabel->setTextAlignment(Qt::AlignCenter);
    m_rankLabel->setAdjustsFontSizeToFitWidth(true);
    m_rankLabel->setMinimumScaleFactor(0.5);
    m_faceImageView = std::make_shared<ui::ImageView>(
        QRectF(kUserFaceX, kUserRowGap, kUserFaceSide, kUserFaceSide));
    m_faceImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_faceImageView->setBackgroundColor(Qt::white);
    m_faceImageView->setClipsToBounds(true);
    m_faceImageView->setCornerRadius(kUserFaceSide / 2);
    m_faceImageView->setBorderWidth(1);
    const qreal iconSide = kUserFaceSide * kUserLevelIconShare;
    const qreal iconInset = kUserFaceSide * kUserLevelIconInset;
    m_levelImageView
        = std::make_shared<ui::ImageView>(QRectF(kUserFaceX + kUserFaceSide - iconInset,
            kUserRowGap + kUserFaceSide - iconInset, iconSide, iconSide));
    m_levelImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_nicknameLabel = LQBoardStyle::label(ui::Font::system(15), Qt::black);
    m_nicknameLabel->setNumberOfLines(1);
    m_levLabel = std::make_shared<LQRoundRectLabel>();
    m_levLabel->setFont(ui::Font::system(9));
    m_levLabel->setTextColor(Qt::white);
    m_levLabel->setTextAlignment(Qt::AlignCenter);
    m_levLabel->cornerRadius = kUserBadgeSide / 2;
    m_levLabel->cornerBGColor = kUserBadgeFill;
    m_scoreLabel = LQBoardStyle::label(LQBoardStyle::georgia(16), LQBoardStyle::kScoreText);
    m_scoreLabel->setNumberOfLines(1);
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(kUserSeparator);
    for (const ui::View::Ptr &view :
        std::initializer_list<ui::View::Ptr> { m_rankLabel, m_faceImageView, m_levelImageView,
            m_nicknameLabel, m_levLabel, m_scoreLabel, m_separator })
        contentView().addSubview(view);
}

void LQBoardTableViewCell::setupWithRow(const Row &row)
{
    m_levelImageView->setImage({});
    m_faceImageView->setBorderColor(Qt::transparent);
    m_nicknameLabel->setTextColor(Qt::black);
    // A row that shows the same face again keeps its picture: no flash.
    const QUrl url = LQImageAddress::urlWithSubURLString(row.face);
    const bool sameFace
        = url.isValid() && url == m_currentUrl && !m_faceImageView->image().isNull();
    const ui::Image placeholder
        = sameFace ? m_faceImageView->image() : ui::Image::named(LQBoardStyle::kHeadPlaceholder);
    m_uid = row.uid;
    m_currentUrl = url;
    m_rankLabel->setText(row.rank);
    m_nicknameLabel->setText(ui::UserText::name(row.nickname));
    m_scoreLabel->setText(row.score);
    m_levLabel->setText(row.lev);
    LQImageViewWebImage::setWebImageWithSubURLString(*m_faceImageView, row.face, placeholder);
    if (const auto entry = LQLevelTable::entryForLevel(row.level)) {
        LQImageViewWebImage::setWebImageWithSubURLString(
            *m_levelImageView, entry->icon, LQBoardStyle::clearPlaceholder());
        const QColor color = LQBoardStyle::levelColor(entry);
        m_faceImageView->setBorderColor(color);
        m_nicknameLabel->setTextColor(color);
    }
    setNeedsLayout();
}

void LQBoardTableViewCell::setOwnRow(bool own)
{
    m_rankLabel->setTextColor(own ? LQBoardStyle::kDark : LQBoardStyle::kPlaceGrey);
}

QColor LQBoardTableViewCell::ringColor() const
{
    const QColor color = m_faceImageView->borderColor();
    return color.alpha() == 0 ? QColor() : color;
}

void LQBoardTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal width = bounds().width();
    const qreal middle = kUserRowGap + kUserFaceSide / 2;
    const QSizeF name = m_nicknameLabel->sizeThatFits({ 10000, LQBoardStyle::kRowHeight });
    m_nicknameLabel->setFrame(
        { kUserNameX, middle - name.height() / 2, name.width(), name.height() });
    m_levLabel->setFrame({ kUserNameX + name.width() + kUserBadgeGap, middle - kUserBadgeSide / 2,
        kUserBadgeSide, kUserBadgeSide });
    const QSizeF score = m_scoreLabel->sizeThatFits({ 10000, LQBoardStyle::kRowHeight });
    m_scoreLabel->setFrame({ width - kUserScoreRightGap - score.width(),
        middle - score.height() / 2, score.width(), score.height() });
    m_separator->setFrame({ kUserSeparatorX, 0, width - kUserSeparatorX, 0.5 });
}
