/*
 * Lays out a list row of light texts on a clear background. The constructor fixes the parts whose
 * place does not depend on text; setup fills in a model and asks for layout; layoutSubviews then
 * measures the score first, because the nickname gets what is left, and puts the badge after the
 * nickname. Horizontal positions come from the screen's width and not from the cell's.
 */
#include "LQGuardianListCell.h"

#include "LQBoardStyle.h"

#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQImageViewWebImage.h"
#include "LQLevelDataModel.h"
#include "LQLevelTable.h"
#include "LQRoundRectLabel.h"
#include "Label.h"
#include "Screen.h"
#include "UserText.h"

namespace
{
// Equals the face's top gap of 8 plus half its side of 34, so what is centred here lines up with
// the face; change these values together.
constexpr qreal kGuardianRowMiddle = 25;
constexpr qreal kGuardianRankX = 16;
constexpr qreal kGuardianRankSide = 20;
constexpr qreal kGuardianLightSide = 35;
constexpr qreal kGuardianFaceSide = 34;
constexpr qreal kGuardianFaceGap = 8;
constexpr qreal kGuardianLevelShare = 0.375;
constexpr qreal kGuardianLevelInset = 0.3;
constexpr qreal kGuardianBadgeSide = 15;
constexpr qreal kGuardianBadgeGap = 3;
constexpr qreal kGuardianScoreShare = 0.808;
constexpr qreal kGuardianScoreGap = 16;
constexpr qreal kGuardianNarrowScreen = 320;
const QColor kGuardianBadgeFill(0xFD, 0xD0, 0x61);
const QColor kGuardianSelected(0, 0, 0, 51);

qreal faceX()
{
    // The face starts at 16 + 20 + 8 = 44.
    return kGuardianRankX + kGuardianRankSide + kGuardianFaceGap;
}
} // namespace

LQGuardianListCell::LQGuardianListCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setBackgroundColor(Qt::transparent);
    auto selected = std::make_shared<ui::View>();
    selected->setBackgroundColor(kGuardianSelected);
    setSelectedBackgroundView(selected);
    m_rankLabel = LQBoardStyle::label(LQBoardStyle::georgia(15), Qt::white);
    m_rankLabel->setTextAlignment(Qt::AlignCenter);
    m_rankLabel->setFrame({ kGuardianRankX, kGuardianRowMiddle - kGuardianRankSide / 2,
        kGuardianRankSide, kGuardianRankSide });
    m_lightImageView = std::make_shared<ui::ImageView>(
        ui::Image::named(QStringLiteral("VevOzev_board_light_shadow")));
    m_lightImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Centred on the place number across, at 16 + 10 - 17.5 = 8.5, but 2 points lower than it, at
    // 27 - 17.5 = 9.5.
    m_lightImageView->setFrame({ kGuardianRankX + kGuardianRankSide / 2 - kGuardianLightSide / 2,
        kGuardianRowMiddle + 2 - kGuardianLightSide / 2, kGuardianLightSide, kGuardianLightSide });
    m_faceImageView = std::make_shared<ui::ImageView>(
        QRectF(faceX(), kGuardianFaceGap, kGuardianFaceSide, kGuardianFaceSide));
    m_faceImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_faceImageView->setCornerRadius(kGuardianFaceSide / 2);
    m_faceImageView->setClipsToBounds(true);
    m_faceImageView->setBackgroundColor(Qt::white);
    m_faceImageView->setBorderWidth(1);
    const qreal levelSide = kGuardianFaceSide * kGuardianLevelShare;
    // The inset is 10.2 and the side 12.75, so the icon starts at x = 67.8 and hangs 2.55 over the
    // face's right and bottom edges.
    m_levelImageView = std::make_shared<ui::ImageView>(
        QRectF(faceX() + kGuardianFaceSide - kGuardianLevelInset * kGuardianFaceSide,
            kGuardianFaceGap + kGuardianFaceSide - kGuardianLevelInset * kGuardianFaceSide,
            levelSide, levelSide));
    m_levelImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    const qreal screenWidth = ui::Screen::main().bounds().width();
    // A screen of exactly 320 counts as narrow and takes size 13.
    m_nicknameLabel = LQBoardStyle::label(
        ui::Font::system(screenWidth > kGuardianNarrowScreen ? 15 : 13), Qt::white);
    m_nicknameLabel->setNumberOfLines(1);
    m_levLabel = std::make_shared<LQRoundRectLabel>();
    m_levLabel->setFont(ui::Font::system(9));
    m_levLabel->setTextColor(Qt::white);
    m_levLabel->setTextAlignment(Qt::AlignCenter);
    m_levLabel->setCorner(kGuardianBadgeFill, kGuardianBadgeSide / 2);
    m_scoreLabel = LQBoardStyle::label(LQBoardStyle::georgia(14), QColor("#FFFFFF"));
    m_scoreLabel->setNumberOfLines(1);
    // Added back to front: the light before the number, the face before the icon at its corner.
    for (const ui::View::Ptr &view :
        std::initializer_list<ui::View::Ptr> { m_lightImageView, m_rankLabel, m_faceImageView,
            m_levelImageView, m_nicknameLabel, m_levLabel, m_scoreLabel })
        contentView().addSubview(view);
}

void LQGuardianListCell::setupCellWithModel(const std::shared_ptr<LQBoardModel> &model)
{
    // Reset before the null check, so a reused cell drops the former level's icon, ring and colour
    // even when no model or level entry follows.
    m_levelImageView->setImage({});
    m_faceImageView->setBorderColor(Qt::transparent);
    m_nicknameLabel->setTextColor(Qt::white);
    if (!model)
        return;
    m_rankLabel->setText(model->rankId);
    m_nicknameLabel->setText(ui::UserText::name(model->nickname));
    m_scoreLabel->setText(model->score);
    m_levLabel->setText(model->lev);
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_faceImageView, model->face, ui::Image::named(LQBoardStyle::kHeadPlaceholder));
    if (const auto entry = LQLevelTable::entryForLevel(model->level)) {
        LQImageViewWebImage::setWebImageWithSubURLString(
            *m_levelImageView, entry->icon, LQBoardStyle::clearPlaceholder());
        // The opposite of LQBoardStyle::levelColor: here "000000" turns white, and other colours
        // are used as given.
        const QString hex = entry->color.compare(QLatin1String("000000")) == 0
            ? QStringLiteral("ffffff")
            : entry->color;
        const QColor color = LQColor::colorWithHex(hex);
        m_faceImageView->setBorderColor(color);
        m_nicknameLabel->setTextColor(color);
    }
    setNeedsLayout();
}

QColor LQGuardianListCell::ringColor() const
{
    // A missing ring comes back as the transparent colour set in setup, not as an invalid one as
    // in LQBoardTableViewCell.
    return m_faceImageView->borderColor();
}

void LQGuardianListCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal screenWidth = ui::Screen::main().bounds().width();
    // The width of 10000 leaves the score practically unlimited room on its one line.
    const QSizeF score = m_scoreLabel->sizeThatFits({ 10000, kHeight });
    // On a screen 375 wide the score ends at 0.808 x 375 - 16 = 287.
    const qreal scoreRight = kGuardianScoreShare * screenWidth - kGuardianScoreGap;
    m_scoreLabel->setFrame({ scoreRight - score.width(), kGuardianRowMiddle - score.height() / 2,
        score.width(), score.height() });
    const qreal nameX = faceX() + kGuardianFaceSide + kGuardianFaceGap;
    // With a score 40 wide starting at 247, the nickname gets 247 - 86 - 15 - 3 = 143; a score
    // reaching too far left gives 0.
    const qreal room = std::max<qreal>(
        0, m_scoreLabel->frame().left() - nameX - kGuardianBadgeSide - kGuardianBadgeGap);
    const QSizeF name = m_nicknameLabel->sizeThatFits({ room, 10000 });
    // Capped at room, because the badge is placed from this width and a longer one would push it
    // into the score.
    const qreal nameWidth = std::min(name.width(), room);
    m_nicknameLabel->setFrame(
        { nameX, kGuardianRowMiddle - name.height() / 2, nameWidth, name.height() });
    m_levLabel->setFrame({ nameX + nameWidth + kGuardianBadgeGap,
        kGuardianRowMiddle - kGuardianBadgeSide / 2, kGuardianBadgeSide, kGuardianBadgeSide });
}
