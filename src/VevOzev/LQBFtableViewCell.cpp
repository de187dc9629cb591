/*
 * Fills and lays out a large room card from one anchor record. The constructor builds the views
 * once, setModel pours a record into them and asks for a new layout, and layoutSubviews measures
 * the texts and places everything by hand. Text widths drive the header, so a change of text needs
 * a layout pass to follow it. As cells are reused, setModel sets texts and colours for both
 * outcomes of a choice and not just for the special one.
 */
#include "LQBFtableViewCell.h"

#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQLiveAnimateImageView.h"
#include "LQVevOzevStyle.h"
#include "Label.h"
#include "UserText.h"

namespace
{
// The header strip is 59 high, and kHeadCentreY is half of that, so head and heat sit on its
// middle line. Change the two together.
constexpr qreal kPictureTop = 59;
constexpr qreal kPictureBottomGap = 3;
constexpr qreal kHeadSide = 40;
constexpr qreal kHeadCentreY = 29.5;
constexpr qreal kMargin = 10;
// Width, then height.
constexpr qreal kLiveSize[2] = { 45, 34 };
constexpr qreal kLevSide = 18;
constexpr qreal kIntroHeight = 30;
const QColor kMan(0x5A, 0xAE, 0xFF);
const QColor kWoman(0xFF, 0x6F, 0xA5);

} // namespace

LQBFtableViewCell::LQBFtableViewCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setClipsToBounds(true);
    m_bgImgView = std::make_shared<ui::ImageView>();
    m_bgImgView->setBackgroundColor(Qt::white);
    m_bgImgView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_bgImgView->setClipsToBounds(true);
    m_userIcon = std::make_shared<ui::ImageView>();
    m_userIcon->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_userIcon->setClipsToBounds(true);
    m_userIcon->setCornerRadius(kHeadSide / 2);
    m_nikeName = LQVevOzevStyle::label(17, LQVevOzevStyle::kDefaultName);
    m_levBtn = LQVevOzevStyle::label(11, Qt::white);
    m_levBtn->setTextAlignment(Qt::AlignCenter);
    m_levBtn->setClipsToBounds(true);
    m_levBtn->setCornerRadius(kLevSide / 2);
    m_address = LQVevOzevStyle::label(13, LQVevOzevStyle::kGreyText);
    m_sex = LQVevOzevStyle::label(13, kMan);
    m_age = LQVevOzevStyle::label(13, LQVevOzevStyle::kGreyText);
    m_fansCount = LQVevOzevStyle::label(26, LQVevOzevStyle::kHeat, QStringLiteral("Georgia"));
    m_onlooker = LQVevOzevStyle::label(13, LQVevOzevStyle::kGreyText);
    m_onlooker->setText(QStringLiteral("围观"));
    m_separatorLine
        = std::make_shared<ui::ImageView>(ui::Image::named(QStringLiteral("shadowLine")));
    m_separatorLine->setContentMode(ui::ContentMode::ScaleToFill);
    m_separatorLine->setBackgroundColor(LQVevOzevStyle::kListBackground);
    m_isOnLive = std::make_shared<LQLiveAnimateImageView>();
    m_introduceLb = LQVevOzevStyle::label(17, Qt::white);
    m_introduceLb->setShadow(Qt::gray, { 0.5, 0.5 });
    // The order is the drawing order: the picture goes in first so that the live mark and the
    // introduction, added last, lie over it.
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> { m_bgImgView, m_userIcon,
             m_nikeName, m_levBtn, m_address, m_sex, m_age, m_fansCount, m_onlooker,
             m_separatorLine, m_isOnLive, m_introduceLb })
        contentView().addSubview(view);
}

void LQBFtableViewCell::setModel(const std::shared_ptr<LQVevOzevAnchorModel> &model)
{
    // A null record is stored too, so model() then returns null, while the views are left
    // untouched.
    m_model = model;
    if (!model)
        return;
    // One image address serves both the room picture and the head; only the placeholders differ.
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_bgImgView, model->face, ui::Image::named(LQVevOzevStyle::kRoomPlaceholder));
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_userIcon, model->face, ui::Image::named(LQVevOzevStyle::kHeadPlaceholder));
    m_introduceLb->setText(model->introduce);
    if (model->nickname.isEmpty())
        model->nickname = QStringLiteral(" ");
    if (model->lev.isEmpty() || model->lev == QLatin1String("0"))
        model->lev = QStringLiteral("1");
    // An age of "0" counts as unknown and is blanked, which also drops the suffix below: "24"
    // shows as "24岁", "0" as nothing.
    if (model->age == QLatin1String("0"))
        model->age.clear();
    if (model->hot.isEmpty())
        model->hot = QStringLiteral("0");
    m_nikeName->setText(ui::UserText::name(model->nickname));
    m_levBtn->setText(model->lev);
    // Only "0" means a woman; any other value, an empty one included, takes the male text and
    // colour.
    const bool woman = model->sex == QLatin1String("0");
    m_sex->setText(woman ? QStringLiteral("美女") : QStringLiteral("帅哥"));
    m_sex->setTextColor(woman ? kWoman : kMan);
    m_address->setText(model->city);
    m_age->setText(model->age.isEmpty() ? QString() : model->age + QStringLiteral("岁"));
    m_fansCount->setText(model->hot);
    // A level without a table entry must not keep the previous room's colour.
    const QColor color = LQVevOzevStyle::nameColor(model->level);
    m_nikeName->setTextColor(color);
    m_levBtn->setBackgroundColor(color);
    m_userIcon->setBorderWidth(2);
    m_userIcon->setBorderColor(color);
    setNeedsLayout();
}

void LQBFtableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    // The picture fills what the strip and the bottom line leave: a cell 300 high gives it 300 -
    // 59 - 3 = 238.
    m_bgImgView->setFrame({ 0, kPictureTop, w, h - kPictureTop - kPictureBottomGap });
    m_separatorLine->setFrame({ 0, h - kPictureBottomGap, w, kPictureBottomGap });
    m_userIcon->setFrame({ kMargin, kHeadCentreY - kHeadSide / 2, kHeadSide, kHeadSide });
    // Has to run before the frames below, which read these sizes. It also undoes the width cap put
    // on the name in an earlier pass.
    for (ui::Label *l : { m_nikeName.get(), m_address.get(), m_sex.get(), m_age.get(),
             m_fansCount.get(), m_onlooker.get() })
        l->sizeToFit();
    const qreal textX = m_userIcon->frame().right() + kMargin;
    // The name gets at most half the cell, so a long one cannot push the level badge out of the
    // header.
    m_nikeName->setFrame(
        { textX, 8, std::min(m_nikeName->frame().width(), w / 2), m_nikeName->frame().height() });
    m_levBtn->setFrame({ m_nikeName->frame().right() + 4,
        m_nikeName->frame().center().y() - kLevSide / 2, kLevSide, kLevSide });
    // City, sex and age run from left to right, and x moves on only past a text that is not empty.
    // From x = 60, a city 40 wide puts the sex at 106; with no city it starts at 60, without a
    // gap.
    qreal x = textX;
    const qreal lineY = m_nikeName->frame().bottom() + 4;
    for (ui::Label *l : { m_address.get(), m_sex.get(), m_age.get() }) {
        l->setFrame({ x, lineY, l->frame().width(), l->frame().height() });
        if (!l->text().isEmpty())
            x = l->frame().right() + 6;
    }
    // The right side is built from the edge inwards: the caption first, then the heat number to
    // its left, so a longer number grows towards the name. The extra 4 sets the smaller caption a
    // little lower than the number.
    m_onlooker->setFrame({ w - kMargin - m_onlooker->frame().width(),
        kHeadCentreY - m_onlooker->frame().height() / 2 + 4, m_onlooker->frame().width(),
        m_onlooker->frame().height() });
    m_fansCount->setFrame({ m_onlooker->frame().left() - 4 - m_fansCount->frame().width(),
        kHeadCentreY - m_fansCount->frame().height() / 2, m_fansCount->frame().width(),
        m_fansCount->frame().height() });
    m_isOnLive->setFrame({ w - kLiveSize[0] - kMargin, kPictureTop, kLiveSize[0], kLiveSize[1] });
    // Measured from the bottom, 5 above the separator: in a cell 300 high it starts at 262 and
    // ends at 292.
    m_introduceLb->setFrame({ 5, h - kPictureBottomGap - kIntroHeight - 5, w - 10, kIntroHeight });
}
