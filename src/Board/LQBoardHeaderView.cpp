/*
 * Draws the head of a board: a round portrait with a crown above it, a ribbon across its foot,
 * then the name with the sex and age badge, and the score. The constructor builds the subviews
 * once, setIndexBoardType fills them from a model, and layoutSubviews places them from the top
 * down around the centre line. A tap on the view runs clickHandler if one is set.
 */
#include "LQBoardHeaderView.h"

#include "LQBoardStyle.h"

#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQSexAgeButton.h"
#include "Label.h"
#include "TapGestureRecognizer.h"
#include "UserText.h"

namespace
{
constexpr qreal kGuardHeadSide = 90;
constexpr qreal kGuardHeadTop = 46;
constexpr qreal kGuardHeadBorder = 3;
constexpr qreal kGuardCrownSide = 44;
constexpr QSizeF kGuardSilkSize { 150, 30 };
constexpr QSizeF kGuardSexSize { 34, 15 };
const QColor kGuardHeaderBackground(0x2A, 0x2B, 0x30);
const QColor kGuardScoreColor(0xFD, 0xD0, 0x61);
} // namespace

LQBoardHeaderView::LQBoardHeaderView(const QRectF &frame)
    : ui::View(frame)
{
    m_bgImageView = std::make_shared<ui::ImageView>();
    m_bgImageView->setBackgroundColor(kGuardHeaderBackground);
    m_headerIcon = std::make_shared<ui::ImageView>();
    m_headerIcon->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Half of the 90 point side makes the square a circle; the clipping set below cuts the picture
    // to it.
    m_headerIcon->setCornerRadius(kGuardHeadSide / 2);
    m_headerIcon->setBorderWidth(kGuardHeadBorder);
    m_headerIcon->setBorderColor(LQBoardStyle::kDark);
    m_headerIcon->setClipsToBounds(true);
    m_crown = std::make_shared<ui::ImageView>();
    m_crown->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_boardPic = std::make_shared<ui::ImageView>();
    m_boardPic->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_name = LQBoardStyle::label(ui::Font::system(16), Qt::white);
    m_name->setTextAlignment(Qt::AlignCenter);
    m_sexButton = std::make_shared<LQSexAgeButton>();
    // The badge takes no touches of its own, so a tap on it counts as a tap on the header.
    m_sexButton->setUserInteractionEnabled(false);
    m_mostNum = LQBoardStyle::label(LQBoardStyle::georgia(15), kGuardScoreColor);
    m_mostNum->setTextAlignment(Qt::AlignCenter);
    // The order is back to front: the portrait covers the ribbon's top edge and the crown lies
    // over the portrait.
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> {
             m_bgImageView, m_boardPic, m_headerIcon, m_crown, m_name, m_sexButton, m_mostNum })
        addSubview(view);
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { onClickHeaderView(); }));
}

void LQBoardHeaderView::setIndexBoardType(int boardType, const std::shared_ptr<LQBoardModel> &model)
{
    // Without a model the header keeps what it showed before.
    if (!model)
        return;
    LQImageViewWebImage::setWebImageWithSubURLString(*m_headerIcon, model->face,
        ui::Image::named(QString::fromLatin1(LQImageViewWebImage::kDefaultPlaceholder)));
    m_mostNum->setText(model->score);
    m_name->setText(ui::UserText::name(model->nickname));
    m_sexButton->setDataWithSex(model->sex.toInt(), model->age.toInt());
    // Types other than 0 and 1 leave the ribbon and crown pictures as they were.
    if (boardType == 0) {
        m_boardPic->setImage(ui::Image::named(QStringLiteral("icon_board_richmen_silk")));
        m_crown->setImage(ui::Image::named(QStringLiteral("icon_Board_crown_RichestMen")));
    } else if (boardType == 1) {
        m_boardPic->setImage(ui::Image::named(QStringLiteral("Board_icon_greatWits_silk")));
        m_crown->setImage(ui::Image::named(QStringLiteral("icon_board_crown_guiren")));
    }
    // The name's width decides where the name and badge stand, so new text needs a new layout.
    setNeedsLayout();
}

void LQBoardHeaderView::onClickHeaderView()
{
    if (clickHandler)
        clickHandler();
}

void LQBoardHeaderView::layoutSubviews()
{
    const qreal width = bounds().width();
    const qreal centreX = width / 2;
    m_bgImageView->setFrame(bounds());
    m_headerIcon->setFrame(
        { centreX - kGuardHeadSide / 2, kGuardHeadTop, kGuardHeadSide, kGuardHeadSide });
    // The crown's top is 46 - 44 + 12 = 14, so its lowest 12 points overlap the portrait.
    m_crown->setFrame({ centreX - kGuardCrownSide / 2, kGuardHeadTop - kGuardCrownSide + 12,
        kGuardCrownSide, kGuardCrownSide });
    // 46 + 90 - 12 = 124: the ribbon starts 12 points above the portrait's lower edge.
    const qreal silkTop = kGuardHeadTop + kGuardHeadSide - 12;
    m_boardPic->setFrame({ centreX - kGuardSilkSize.width() / 2, silkTop, kGuardSilkSize.width(),
        kGuardSilkSize.height() });
    const qreal nameTop = silkTop + kGuardSilkSize.height() + 6;
    const QSizeF name = m_name->sizeThatFits({ width - 80, 24 });
    // Name, gap and badge are centred as one row. A 60 point name gives 60 + 6 + 34 = 100, so at
    // width 375 the row starts at 137.5 and the badge at 203.5.
    const qreal rowWidth = name.width() + 6 + kGuardSexSize.width();
    m_name->setFrame({ centreX - rowWidth / 2, nameTop, name.width(), 24 });
    m_sexButton->setFrame(
        { centreX - rowWidth / 2 + name.width() + 6, nameTop + (24 - kGuardSexSize.height()) / 2,
            kGuardSexSize.width(), kGuardSexSize.height() });
    m_mostNum->setFrame({ 0, nameTop + 28, width, 22 });
}
