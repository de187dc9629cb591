/*
 * Draws one guardian row from a model. The constructor builds the views and fixes their fonts for
 * the screen's height, setBoardmodel fills them and asks for layout, and layoutSubviews places
 * them from the measured texts. The place and the crown's image are left to the page, which sets
 * them for each row it hands out.
 */
#include "LQBoardRichTableCell.h"

#include "LQBoardStyle.h"

#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQSexAgeButton.h"
#include "Label.h"
#include "Screen.h"
#include "UserText.h"

#include <algorithm>

namespace
{
constexpr qreal kGuardRowDesignHeight = 677;
constexpr qreal kGuardRowRankX = 10;
constexpr qreal kGuardRowRankWidth = 60;
constexpr qreal kGuardRowIconX = 76; // scaled by the row's size
constexpr qreal kGuardRowIconSide = 50;
constexpr qreal kGuardRowCrownSide = 24;
constexpr qreal kGuardRowWealthSize = 16; // scaled by the row's size
constexpr qreal kGuardRowRightGap = 16;
constexpr QSizeF kGuardRowSexSize { 34, 15 };
const QColor kGuardRowWealth(0x33, 0x33, 0x33);
} // namespace

// The scale is set before the body because the fonts below use it. A screen 568 high gives 568 /
// 677, about 0.84, so the score font of 16 becomes about 13.4.
LQBoardRichTableCell::LQBoardRichTableCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , m_size(std::min<qreal>(1, ui::Screen::main().bounds().height() / kGuardRowDesignHeight))
{
    m_rankNum = LQBoardStyle::label(LQBoardStyle::georgia(26), LQBoardStyle::kFallOrSame);
    m_rankNum->setTextAlignment(Qt::AlignCenter);
    m_userIcon = std::make_shared<ui::ImageView>();
    m_userIcon->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Half the side makes the square a circle, and the clipping below keeps the image inside it.
    m_userIcon->setCornerRadius(kGuardRowIconSide / 2);
    m_userIcon->setClipsToBounds(true);
    m_crown = std::make_shared<ui::ImageView>();
    m_crown->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_name = LQBoardStyle::label(ui::Font::system(15 * m_size), Qt::black);
    m_sexButton = std::make_shared<LQSexAgeButton>();
    m_sexButton->setUserInteractionEnabled(false); // a badge: the row takes the tap
    m_wealth
        = LQBoardStyle::label(LQBoardStyle::georgia(kGuardRowWealthSize * m_size), kGuardRowWealth);
    m_wealth->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Later views lie above earlier ones, so the crown has to follow the face it overlaps.
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> {
             m_rankNum, m_userIcon, m_crown, m_name, m_sexButton, m_wealth })
        contentView().addSubview(view);
}

// A null model is stored, but the views keep what they showed, so a caller reusing the cell must
// blank them itself.
void LQBoardRichTableCell::setBoardmodel(const std::shared_ptr<LQBoardModel> &model)
{
    m_boardmodel = model;
    if (!model)
        return;
    LQImageViewWebImage::setRadiusImageWithURL(*m_userIcon, model->face,
        { kGuardRowIconSide, kGuardRowIconSide }, LQImageViewWebImage::kHalfWidthRadius,
        ui::Image::named(QString::fromLatin1(LQImageViewWebImage::kDefaultPlaceholder)));
    m_sexButton->setDataWithSex(model->sex.toInt(), model->age.toInt());
    m_name->setText(ui::UserText::name(model->nickname));
    m_wealth->setText(model->score);
    // The name and score set the widths of their frames and the badge's position, so new texts
    // need a new layout.
    setNeedsLayout();
}

// Works inwards from both sides: the score is measured first against the right edge, and the name
// gets what remains.
void LQBoardRichTableCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal width = bounds().width();
    const qreal middle = bounds().height() / 2;
    m_rankNum->setFrame({ kGuardRowRankX, middle - 20, kGuardRowRankWidth, 40 });
    const qreal iconX = kGuardRowIconX * m_size;
    m_userIcon->setFrame(
        { iconX, middle - kGuardRowIconSide / 2, kGuardRowIconSide, kGuardRowIconSide });
    m_crown->setFrame({ iconX - kGuardRowCrownSide / 3, middle - kGuardRowIconSide / 2 - 10,
        kGuardRowCrownSide, kGuardRowCrownSide });
    const qreal textX = iconX + kGuardRowIconSide + 10;
    const QSizeF wealth = m_wealth->sizeThatFits({ width / 3, 30 });
    m_wealth->setFrame({ width - kGuardRowRightGap - wealth.width(), middle - wealth.height() / 2,
        wealth.width(), wealth.height() });
    // The 50 holds the badge: a gap of 6, its width of 34 and 10 before the score. With width 375,
    // scale 1 and a score 60 wide, the score starts at 299 and the text at 136, which leaves the
    // name 113. The floor of 0 covers rows too narrow for a name.
    const qreal nameRoom = std::max<qreal>(0, m_wealth->frame().left() - textX - 50);
    const QSizeF name = m_name->sizeThatFits({ nameRoom, 30 });
    const qreal nameWidth = std::min(name.width(), nameRoom);
    m_name->setFrame({ textX, middle - name.height() / 2, nameWidth, name.height() });
    m_sexButton->setFrame({ textX + nameWidth + 6, middle - kGuardRowSexSize.height() / 2,
        kGuardRowSexSize.width(), kGuardRowSexSize.height() });
}
