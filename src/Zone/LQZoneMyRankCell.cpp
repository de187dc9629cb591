/*
 * Shows one row of a ranking: place, ringed face, level icon, name and score. setupCellWithModel
 * clears the cell, keeps the model and hands its fields to setupCellWithNickname, which does the
 * drawing. The level's table entry gives the ring, the icon and the name's colour, while the kept
 * model tells whether the row is the signed-in user's own.
 */
#include "LQZoneMyRankCell.h"

#include "AttributedString.h"
#include "Font.h"
#include "ImageView.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "LQModelField.h"
#include "LQZoneStyle.h"
#include "Label.h"
#include "Log.h"
#include "UserText.h"

namespace
{
constexpr qreal kRankPlaceWidth = 56;
constexpr qreal kRankFaceSide = 40;
constexpr qreal kRankIconSide = 18;
const QColor kRankGrey(0x88, 0x88, 0x88);
const QString kRankNumberFont = QStringLiteral("Georgia");
} // namespace

LQZoneMyRankCell::LQZoneMyRankCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    m_rankLabel = std::make_shared<ui::Label>();
    m_rankLabel->setTextAlignment(Qt::AlignCenter);
    m_faceImg = std::make_shared<ui::ImageView>();
    // Round while the rounded copy is still being cut.
    m_faceImg->setCornerRadius(kRankFaceSide / 2);
    m_faceImg->setClipsToBounds(true);
    m_levelImg = std::make_shared<ui::ImageView>();
    m_levelImg->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_nicknameLabel = std::make_shared<ui::Label>();
    m_nicknameLabel->setFont(ui::Font::system(15));
    m_rankScoreLabel = std::make_shared<ui::Label>();
    m_rankScoreLabel->setFont(ui::Font::system(14));
    m_rankScoreLabel->setTextColor(LQZoneStyle::kDarkText);
    m_rankScoreLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> {
             m_rankLabel, m_faceImg, m_levelImg, m_nicknameLabel, m_rankScoreLabel })
        contentView().addSubview(view);
}

// Cells are reused, so texts, pictures and the model of the last row go first; a null model then
// leaves an empty row with the placeholder face. Colours and fonts stay, so the setup has to set
// those that vary each time.
void LQZoneMyRankCell::clearCell()
{
    m_model.reset();
    m_nicknameLabel->setText({});
    m_rankLabel->setText({});
    m_rankScoreLabel->setText({});
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_faceImg, {}, ui::Image::named(QString::fromLatin1(LQZoneStyle::kHeadPlaceholder)));
    m_levelImg->setImage({});
}

void LQZoneMyRankCell::setupCellWithModel(const std::shared_ptr<LQZoneRankModel> &model)
{
    clearCell();
    if (!model) {
        LQLog(QStringLiteral("Model 为空"));
        return;
    }
    // Must come before the call below, which reads m_model to find out whether the row is the
    // user's own.
    m_model = model;
    setupCellWithNickname(model->nickname, model->face, model->rankId, model->score, model->level);
}

void LQZoneMyRankCell::setupCellWithNickname(const QString &nickname, const QString &face,
    const QString &rank, const QString &score, const QString &level)
{
    const auto entry = LQLevelTable::entryForLevel(level);
    m_nicknameLabel->setText(ui::UserText::name(nickname));
    // A level without an entry, or an entry without a colour, gets a white ring.
    const QString ring = entry && !entry->color.isEmpty() ? entry->color : QStringLiteral("ffffff");
    LQImageViewWebImage::setRadiusImageWithURL(*m_faceImg, face,
        QSizeF(kRankFaceSide, kRankFaceSide), LQImageViewWebImage::kHalfWidthRadius, ring, 1, level,
        ui::Image::named(QString::fromLatin1(LQZoneStyle::kHeadPlaceholder)));
    m_rankScoreLabel->setText(QStringLiteral("Lv.") + score);
    if (entry) {
        // A white name is taken to black instead. The comparison ignores case, so "FFFFFF" counts
        // as white too.
        const bool white = entry->color.compare(QLatin1String("ffffff"), Qt::CaseInsensitive) == 0;
        m_nicknameLabel->setTextColor(
            white ? QColor(Qt::black) : LQColor::colorWithHex(entry->color));
        LQImageViewWebImage::setWebImageWithSubURLString(*m_levelImg, entry->icon, {});
    } else {
        m_nicknameLabel->setTextColor(Qt::black);
        // Drops the icon of an earlier setup, since this method can also run without clearCell.
        m_levelImg->setImage({});
    }
    // Without a model the row never counts as the user's own and its number stays grey.
    const bool own = m_model && m_model->uid == LQCacheDataShare::shareStore()->signedInUid();
    const qint64 place = lqLeadingInteger(rank);
    // From the fourth place on the rank is a plain number, dark for the user's own row and grey
    // for others.
    if (place > 3) {
        m_rankLabel->setFont(ui::Font::named(kRankNumberFont, 22));
        m_rankLabel->setTextColor(own ? LQZoneStyle::kDarkText : kRankGrey);
        m_rankLabel->setText(rank);
        return;
    }
    const QString top = QStringLiteral("TOP%1").arg(rank);
    // Splits off the last character to set it larger: rank 2 makes "TOP2", drawn as a small "TOP"
    // and a large "2". This relies on the rank being a single character here.
    ui::AttributedString text(top.chopped(1),
        { .font = ui::Font::system(13), .foregroundColor = LQZoneStyle::kDarkText });
    text.append(top.right(1),
        { .font = ui::Font::named(kRankNumberFont, 24),
            .foregroundColor = LQZoneStyle::kDarkText });
    m_rankLabel->setAttributedText(text);
}

void LQZoneMyRankCell::layoutSubviews()
{
    // The base class lays out first, as the content view's bounds are read right after.
    ui::TableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    const qreal midY = box.height() / 2;
    m_rankLabel->setFrame(QRectF(0, 0, kRankPlaceWidth, box.height()));
    m_faceImg->setFrame(
        QRectF(kRankPlaceWidth, midY - kRankFaceSide / 2, kRankFaceSide, kRankFaceSide));
    // The name column starts at 56 + 40 + 10 = 106 with the level icon, and the name follows at
    // 128.
    const qreal nameX = kRankPlaceWidth + kRankFaceSide + 10;
    m_levelImg->setFrame(QRectF(nameX, midY - kRankIconSide / 2, kRankIconSide, kRankIconSide));
    m_nicknameLabel->setFrame(QRectF(nameX + kRankIconSide + 4, 0, box.width() / 2, box.height()));
    // The score box ends 15 points before the right edge.
    m_rankScoreLabel->setFrame(QRectF(box.width() - 110, 0, 95, box.height()));
}
