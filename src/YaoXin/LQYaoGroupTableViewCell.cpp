#include "LQYaoGroupTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "LQYaoXinStyle.h"
#include "Label.h"
#include "Screen.h"

namespace
{
constexpr qreal kGroupRowInset = 10;
constexpr qreal kGroupRowTextX = 80;
constexpr qreal kGroupRowTimeWidth = 60;
constexpr qreal kGroupRowNameFontPt = 16;
constexpr qreal kGroupRowSmallFontPt = 13;

std::shared_ptr<ui::Label> groupRowLabel(
    const QRectF &frame, const QString &text, qreal fontPt, const QColor &colour)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::system(fontPt));
    label->setTextColor(colour);
    return label;
}
} // namespace

LQYaoGroupTableViewCell::LQYaoGroupTableViewCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    const qreal w = ui::Screen::main().bounds().width();
    const qreal h = LQYaoXinStyle::kConversationRowHeight;
    m_groupIcon = std::make_shared<ui::ImageView>(
        QRectF(kGroupRowInset, (h - kIconSide) / 2, kIconSide, kIconSide));
    m_groupIcon->setImage(ui::Image::named(LQYaoXinStyle::kHeadPlaceholder));
    m_groupIcon->setCornerRadius(kIconRadius);
    m_groupIcon->setClipsToBounds(true);
    contentView().addSubview(m_groupIcon);
    const qreal textWidth = w - kGroupRowTextX - kGroupRowTimeWidth - kGroupRowInset;
    m_groupName = groupRowLabel({ kGroupRowTextX, 12, textWidth, 24 }, QStringLiteral("群组名称"),
        kGroupRowNameFontPt, Qt::black);
    m_groupOwner = groupRowLabel({ kGroupRowTextX, 38, textWidth, 20 }, QStringLiteral("群主"),
        kGroupRowSmallFontPt, LQYaoXinStyle::kPreviewText);
    m_time = groupRowLabel({ w - kGroupRowInset - kGroupRowTimeWidth, 12, kGroupRowTimeWidth, 20 },
        QStringLiteral("--:--"), kGroupRowSmallFontPt, LQYaoXinStyle::kTimeText);
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contentView().addSubview(m_groupName);
    contentView().addSubview(m_groupOwner);
    contentView().addSubview(m_time);
}
