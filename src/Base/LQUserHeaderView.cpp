#include "LQUserHeaderView.h"

#include "ImageView.h"
#include "LQButtonWebImage.h"
#include "LQColor.h"
#include "LQFillImageButton.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "WebImageLoading.h"

LQUserHeaderView::LQUserHeaderView(const QRectF &frame)
    : ui::View(frame)
    , m_view(std::make_shared<ui::View>())
    , m_bgView(std::make_shared<ui::View>())
    , m_headerButton(std::make_shared<LQFillImageButton>(ui::ContentMode::ScaleAspectFill))
    , m_levelImageView(std::make_shared<ui::ImageView>())
{
    setBackgroundColor(Qt::transparent);
    addSubview(m_view);
    m_bgView->setClipsToBounds(true);
    m_bgView->setBackgroundColor(Qt::white);
    m_view->addSubview(m_bgView);
    m_headerButton->setClipsToBounds(true);
    m_view->addSubview(m_headerButton);
    m_levelImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_levelImageView->setHidden(true);
    m_view->addSubview(m_levelImageView);
    setNeedsLayout();
}

void LQUserHeaderView::setHeaderImageWithHeaderUrl(
    const QString &key, const ui::Image &placeholder, const QString &level)
{
    LQButtonWebImage::setWebImageWithSubURLString(*m_headerButton, key, placeholder);
    const auto entry = LQLevelTable::entryForLevel(level);
    if (!entry) {
        ui::WebImageLoading::cancel(*m_levelImageView, QStringLiteral("image"));
        m_levelImageView->setHidden(true);
        m_bgView->setBackgroundColor(Qt::white);
        return;
    }
    m_levelImageView->setHidden(false);
    m_bgView->setBackgroundColor(LQColor::colorWithHex(entry->color));
    // An empty placeholder: the icon stays blank until it arrives.
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_levelImageView, entry->icon, ui::Image(), ui::WebImageOption::RetryFailed);
}

void LQUserHeaderView::setHeaderImageWithHeaderUrl(const QString &key, const ui::Image &placeholder)
{
    setHeaderImageWithHeaderUrl(key, placeholder, QString());
}

void LQUserHeaderView::resetHeaderView()
{
    ui::WebImageLoading::cancel(
        *m_headerButton, QStringLiteral("image:%1").arg(ui::Control::Normal));
    ui::WebImageLoading::cancel(*m_levelImageView, QStringLiteral("image"));
    m_headerButton->setImage(ui::Image::named(LQImageViewWebImage::kDefaultPlaceholder));
    m_levelImageView->setImage(ui::Image());
}

void LQUserHeaderView::setBorder(qreal border)
{
    m_border = border;
    setNeedsLayout();
}

void LQUserHeaderView::setLevelScale(qreal scale)
{
    m_levelScale = scale;
    setNeedsLayout();
}

void LQUserHeaderView::layoutSubviews()
{
    if (m_levelScale == 0)
        m_levelScale = kDefaultLevelScale;
    m_view->setFrame(bounds());
    const qreal side = std::min(bounds().width(), bounds().height());
    const QRectF ring((bounds().width() - side) / 2, (bounds().height() - side) / 2, side, side);
    m_bgView->setFrame(ring);
    m_bgView->setCornerRadius(side / 2);
    const QRectF head = ring.adjusted(m_border, m_border, -m_border, -m_border);
    m_headerButton->setFrame(head);
    m_headerButton->setCornerRadius(head.width() / 2);
    const qreal icon = bounds().width() * m_levelScale;
    m_levelImageView->setFrame(QRectF(ring.right() - icon, ring.bottom() - icon, icon, icon));
}
