/*
 * Plays a card's entrance in stages. setAnchor loads the face picture; unless it came from memory,
 * a short timer runs, grow enlarges the face view from nothing to the card's size, and the end of
 * that animation fades in the texts and marks. Layout matters to this: it writes the texts and
 * sets both the zero size the growth starts from and the full size it ends at. The loader's and
 * the animation's callbacks check a weak reference before they touch the cell.
 */
#include "LQVevOzevCollectionViewCell.h"

#include "BasicAnimation.h"
#include "ImageView.h"
#include "LQImageAddress.h"
#include "LQLiveAnimateImageView.h"
#include "LQVevOzevStyle.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "ViewAnimation.h"
#include "WebImageLoading.h"

namespace
{
constexpr qreal kGrowCardMargin = 6;
constexpr qreal kGrowCardLiveSize[2] = { 45, 34 };
constexpr qreal kGrowCardFire = 14;
const QColor kGrowCardBackground(0xDD, 0xDD, 0xDD);
} // namespace

LQVevOzevCollectionViewCell::LQVevOzevCollectionViewCell(const QRectF &frame)
    : ui::CollectionViewCell(frame)
{
    contentView().setClipsToBounds(true);
    contentView().setBackgroundColor(kGrowCardBackground);
    m_defaultImageView = std::make_shared<ui::ImageView>();
    m_defaultImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_defaultImageView->setClipsToBounds(true);
    m_faceImageView = std::make_shared<ui::ImageView>();
    m_faceImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_faceImageView->setClipsToBounds(true);
    m_fire = std::make_shared<ui::ImageView>(ui::Image::named(QStringLiteral("VevOzev_icon_fire")));
    m_roomNameLb = LQVevOzevStyle::label(13, Qt::white);
    m_roomNameLb->setShadow(Qt::gray, { 0.5, 0.5 });
    m_hotCountLb = LQVevOzevStyle::label(12, Qt::white);
    m_addressLb = LQVevOzevStyle::label(12, Qt::white);
    m_isOnMc = std::make_shared<LQLiveAnimateImageView>();
    // The order is the stacking: the default picture at the bottom, the face growing over it,
    // texts and marks on top.
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> { m_defaultImageView,
             m_faceImageView, m_fire, m_roomNameLb, m_hotCountLb, m_addressLb, m_isOnMc })
        contentView().addSubview(view);
    for (ui::View *view : fadingViews())
        view->setAlpha(0);
}

// Shared by the constructor and animationDidStop, so the views made transparent at the start are
// the same ones that are faded in. The pointers are borrowed from the members.
std::vector<ui::View *> LQVevOzevCollectionViewCell::fadingViews() const
{
    return { m_roomNameLb.get(), m_hotCountLb.get(), m_addressLb.get(), m_fire.get(),
        m_isOnMc.get() };
}

void LQVevOzevCollectionViewCell::setAnchor(const std::shared_ptr<LQVevOzevAnchorModel> &anchor)
{
    m_anchor = anchor;
    // A growth still waiting for the former anchor would otherwise start during the new one's
    // loading.
    m_growTimer.cancel();
    if (!anchor)
        return;
    // The key joins the image server's base by the loader's rule (one "/", no
    // second "/comm").
    const QUrl url = LQImageAddress::urlWithSubURLString(anchor->faceimg);
    // shared_from_this needs a cell already owned by a shared_ptr, so setAnchor cannot be used on
    // one created on the stack. The weak reference keeps a slow download from holding the cell.
    const std::weak_ptr<ui::View> self = shared_from_this();
    ui::WebImageLoading::setImage(*m_faceImageView,
        { .url = url,
            .completion = [this, self](const ui::Image &, const QString &,
                              ui::ImageCacheType cacheType, const QUrl &loaded) {
                if (self.lock())
                    faceLoaded(cacheType == ui::ImageCacheType::Memory, loaded);
            } });
    setNeedsLayout();
}

void LQVevOzevCollectionViewCell::faceLoaded(bool fromMemory, const QUrl &url)
{
    if (fromMemory) {
        // Goes to the default view because layout gives that one the full card, while the face
        // view has no size until it grows.
        ui::WebImageLoading::setImage(*m_defaultImageView,
            { .url = url, .placeholder = ui::Image::named(LQVevOzevStyle::kRoomPlaceholder) });
        return;
    }
    // With a 300 ms wait, 0.6 s of growth and 0.5 s of fading, the card is complete about 1.4 s
    // after its picture has loaded.
    m_growTimer = platform::RunLoop::main().after(kGrowDelayMs, [this] { grow(); });
}

void LQVevOzevCollectionViewCell::grow()
{
    auto growth = std::make_shared<ui::BasicAnimation>(QStringLiteral("bounds.size"));
    // Read from the default view, so layout must have run by now; before that its size is not yet
    // the card's.
    growth->toValue = m_defaultImageView->bounds().size();
    growth->durationSec = kGrowSec;
    // Together with removedOnCompletion this holds the final size on screen; otherwise the face
    // would fall back to the zero size layout gave it.
    growth->fillMode = ui::Animation::FillMode::Forwards;
    growth->removedOnCompletion = false;
    const std::weak_ptr<ui::View> self = shared_from_this();
    growth->didStop = [this, self](bool finished) {
        if (self.lock())
            animationDidStop(finished);
    };
    ui::LayerAnimator::shared().add(*m_faceImageView, growth);
}

// The flag is ignored, so the texts fade in after an interrupted growth too.
void LQVevOzevCollectionViewCell::animationDidStop(bool)
{
    ui::ViewAnimation::animate(kFadeInSec, [this] {
        for (ui::View *view : fadingViews())
            view->setAlpha(1);
    });
}

void LQVevOzevCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    m_defaultImageView->setFrame(box);
    if (m_anchor) {
        m_roomNameLb->setText(m_anchor->roomName);
        m_hotCountLb->setText(QStringLiteral("%1°C").arg(m_anchor->hot));
        m_addressLb->setText(m_anchor->city);
        // toInt gives 0 for empty or non-numeric text, so the mark is hidden then as well; any
        // other number shows it.
        m_isOnMc->setHidden(m_anchor->haveMC.toInt() == 0);
    }
    // Hidden whatever their alpha, so the fade does not reveal these two.
    m_hotCountLb->setHidden(true);
    m_addressLb->setHidden(true);
    // The growth's starting point: on a card of 120 by 160 an empty frame at (60, 80).
    m_faceImageView->setFrame({ box.center(), QSizeF(0, 0) });
    m_isOnMc->setFrame({ box.width() - kGrowCardLiveSize[0] - kGrowCardMargin, kGrowCardMargin,
        kGrowCardLiveSize[0], kGrowCardLiveSize[1] });
    // Sized first because the frame below reads the natural height and width. On a card 120 wide
    // the name is cut to 120 - 12 = 108 points.
    m_roomNameLb->sizeToFit();
    m_roomNameLb->setFrame(
        { kGrowCardMargin, box.height() - kGrowCardMargin - m_roomNameLb->frame().height(),
            std::min(m_roomNameLb->frame().width(), box.width() - 2 * kGrowCardMargin),
            m_roomNameLb->frame().height() });
    m_fire->setFrame({ kGrowCardMargin, kGrowCardMargin, kGrowCardFire, kGrowCardFire });
}
