#include "LQVevOzevBottomMessageView.h"

#include "ImageView.h"
#include "Label.h"

namespace
{
const QColor kLineBackground { 0, 0, 0, 90 };
const QString kIcon = QStringLiteral("VevOzev_broadcast_icon");
} // namespace

LQVevOzevBottomMessageView::LQVevOzevBottomMessageView()
    : m_broadcastView(std::make_shared<ui::ImageView>(ui::Image::named(kIcon)))
    , m_messageContent(std::make_shared<ui::View>())
    , m_userName(std::make_shared<ui::Label>())
{
    setBackgroundColor(kLineBackground);
    m_broadcastView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_messageContent->setClipsToBounds(true);
    m_userName->setHidden(true);
    addSubview(m_broadcastView);
    addSubview(m_messageContent);
    addSubview(m_userName);
}

LQVevOzevBottomMessageView::~LQVevOzevBottomMessageView() = default;

void LQVevOzevBottomMessageView::setBroadcastIconHeight(qreal height)
{
    m_iconHeight = height;
    setNeedsLayout();
}

void LQVevOzevBottomMessageView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const qreal h = bounds().height();
    const QSizeF picture = m_broadcastView->image().size();
    const qreal iconWidth
        = picture.height() > 0 ? m_iconHeight * picture.width() / picture.height() : m_iconHeight;
    m_broadcastView->setFrame({ kIconX, (h - m_iconHeight) / 2, iconWidth, m_iconHeight });
    const qreal x = m_broadcastView->frame().right() + kContentGap;
    m_messageContent->setFrame({ x, 0, std::max<qreal>(0, bounds().width() - x), h });
    m_userName->setHidden(true);
}
