/*
 * Draws two kinds of card with one class, the kind being fixed at construction. Both kinds create
 * the same views, and the constructor hides those the other kind uses. setModel fills the texts of
 * both kinds and then asks for a layout, because the label frames depend on the text.
 * layoutSubviews branches on the kind and works from the bottom edge upwards.
 */
#include "LQLastedCollectionViewCell.h"

#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQLiveAnimateImageView.h"
#include "LQVevOzevStyle.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kGridStrip = 35;
constexpr qreal kGridNearbyBand = 20;
constexpr qreal kGridLive[2] = { 40, 23 };
constexpr qreal kGridNameShare = 0.7;
const QColor kGridMan(0x6F, 0xC6, 0xFD);
const QColor kGridWoman(0xFF, 0x86, 0xC2);
const QColor kGridDistance(0xC8, 0xCA, 0xDA);

} // namespace

LQLastedCollectionViewCell::LQLastedCollectionViewCell(bool nearby)
    : m_nearby(nearby)
{
    setBackgroundColor(Qt::white);
    m_bgImageView = std::make_shared<ui::ImageView>();
    m_bgImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_bgImageView->setClipsToBounds(true);
    m_animateView = std::make_shared<LQLiveAnimateImageView>();
    m_nikeNameBgView = std::make_shared<ui::View>();
    m_nikeNameBgView->setBackgroundColor(Qt::white);
    m_nikeName = LQVevOzevStyle::label(13, Qt::black);
    m_levBtn = LQVevOzevStyle::label(9, Qt::white);
    m_levBtn->setTextAlignment(Qt::AlignCenter);
    m_levBtn->setCornerRadius(7);
    m_levBtn->setClipsToBounds(true);
    m_sexLb = LQVevOzevStyle::label(13, kGridMan);
    m_distanceLb = LQVevOzevStyle::label(13, kGridDistance);
    m_levBtn->setHidden(nearby);
    m_sexLb->setHidden(!nearby);
    m_distanceLb->setHidden(!nearby);
    // The order matters for overlap: the picture and the strip's background come before the live
    // mark and the labels that lie on them.
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> { m_bgImageView,
             m_nikeNameBgView, m_animateView, m_nikeName, m_levBtn, m_sexLb, m_distanceLb })
        contentView().addSubview(view);
}

QString LQLastedCollectionViewCell::distanceText(const QString &metres)
{
    // The text must be a whole number: "1234" gives "1.23km", while empty text or "12.5" converts
    // to 0 and gives "0.00km".
    return QString::asprintf("%.2lfkm", metres.toLongLong() / 1000.0);
}

bool LQLastedCollectionViewCell::showsLiveMark() const
{
    return !m_animateView->isHidden();
}

void LQLastedCollectionViewCell::setModel(const std::shared_ptr<LQVevOzevAnchorModel> &model)
{
    m_model = model;
    if (!model)
        return;
    m_nikeName->setText(ui::UserText::name(model->nickname));
    // A missing or zero level is shown as 1. The text comes from lev but the colour below from
    // level, which are separate fields.
    m_levBtn->setText(model->lev.isEmpty() || model->lev == QLatin1String("0") ? QStringLiteral("1")
                                                                               : model->lev);
    m_levBtn->setBackgroundColor(LQVevOzevStyle::nameColor(model->level));
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_bgImageView, model->face, ui::Image::named(LQVevOzevStyle::kRoomPlaceholder));
    // Empty or non-numeric text counts as 0 and hides the mark.
    m_animateView->setHidden(model->haveMC.toInt() == 0);
    // Only the exact text "0" selects the first wording and colour; any other value, empty
    // included, takes the second.
    const bool woman = model->sex == QLatin1String("0");
    m_sexLb->setText(woman ? QStringLiteral("美女") : QStringLiteral("帅哥"));
    m_sexLb->setTextColor(woman ? kGridWoman : kGridMan);
    m_distanceLb->setText(distanceText(model->distance));
    setNeedsLayout();
}

void LQLastedCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    // For a card 200 high the picture gets 165, or 145 on the nearby card, whose extra band holds
    // the second text line.
    m_bgImageView->setFrame({ 0, 0, w, h - kGridStrip - (m_nearby ? kGridNearbyBand : 0) });
    m_animateView->setFrame({ w - kGridLive[0] - 5, 0, kGridLive[0], kGridLive[1] });
    m_nikeNameBgView->setFrame({ -1, h - kGridStrip - (m_nearby ? kGridNearbyBand : 0), w + 1,
        kGridStrip + kGridNearbyBand });
    // The natural size has to be measured first, since the frames below are built from it. The cap
    // leaves room beside a long name: at a width of 180 the name takes at most 126.
    m_nikeName->sizeToFit();
    const qreal nameW = std::min(m_nikeName->frame().width(), w * kGridNameShare);
    const qreal nameH = m_nikeName->frame().height();
    if (!m_nearby) {
        m_nikeName->setFrame({ 4, h - nameH - 10, nameW, nameH });
        // Reads the name's frame, so the name must be placed first. The 7 is half the label's
        // height of 14, which centres it on the name.
        m_levBtn->setFrame(
            { m_nikeName->frame().right() + 4, m_nikeName->frame().center().y() - 7, 22, 14 });
        return;
    }
    m_nikeName->setFrame({ 4, h - nameH - 28, nameW, nameH });
    m_sexLb->sizeToFit();
    m_sexLb->setFrame({ 4, m_nikeName->frame().bottom() + 2, m_sexLb->frame().width(),
        m_sexLb->frame().height() });
    // Starts 6 after the sex label and ends 2 before the card's right edge: with that label ending
    // at 30 on a card 180 wide, it runs from 36 to 178.
    m_distanceLb->setFrame({ m_sexLb->frame().right() + 6, m_sexLb->frame().top(),
        w - m_sexLb->frame().right() - 8, m_sexLb->frame().height() });
}
