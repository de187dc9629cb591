#include "LQLeftMenuCell.h"

#include "Font.h"
#include "ImageView.h"
#include "LQAppStyle.h"
#include "LQLeftMenuItem.h"
#include "Label.h"

namespace {
constexpr qreal kIconLeft = 24;
constexpr qreal kIconSide = 22;
constexpr qreal kTitleGap = 14;
} // namespace

LQLeftMenuCell::LQLeftMenuCell() : ui::TableViewCell(Style::Default, kReuseIdentifier)
{
    setBackgroundColor(Qt::transparent);
    m_icon = std::make_shared<ui::ImageView>();
    m_icon->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_title = std::make_shared<ui::Label>();
    m_title->setFont(ui::Font::system(LQAppStyle::kMenuFontSize, ui::Font::Weight::Light));
    m_title->setTextColor(LQAppStyle::kMenuTitle);
    contentView().addSubview(m_icon);
    contentView().addSubview(m_title);
}

void LQLeftMenuCell::setItem(const LQLeftMenuItem &item)
{
    m_icon->setImage(ui::Image::named(item.icon));
    m_title->setText(item.title);
    setNeedsLayout();
}

void LQLeftMenuCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF area = contentView().bounds();
    m_icon->setFrame(QRectF(kIconLeft, (area.height() - kIconSide) / 2, kIconSide, kIconSide));
    const qreal titleX = kIconLeft + kIconSide + kTitleGap;
    m_title->setFrame(QRectF(titleX, 0, area.width() - titleX, area.height()));
}
