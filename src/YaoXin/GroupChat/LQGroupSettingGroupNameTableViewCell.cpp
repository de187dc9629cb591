/*
 * Builds a settings row with a caption on the left and the group's name on the right, which the
 * owner can replace through nameLabel().
 */
#include "LQGroupSettingGroupNameTableViewCell.h"

#include "LQGroupSettingRowLabel.h"
#include "Screen.h"

namespace
{
constexpr qreal kGroupNameRight = 15;
constexpr qreal kGroupNameWidth = 200;
} // namespace

LQGroupSettingGroupNameTableViewCell::LQGroupSettingGroupNameTableViewCell(
    const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    contentView().addSubview(groupSettingRowLabel(QStringLiteral("群名称"), kHeight));
    // On a 375-point screen the label runs from 160 to 360, clear of the caption, which ends at
    // 135. Right alignment keeps short names at the row's edge.
    m_nameLabel = std::make_shared<ui::Label>(
        QRectF(ui::Screen::main().bounds().width() - kGroupNameRight - kGroupNameWidth, 0,
            kGroupNameWidth, kHeight));
    m_nameLabel->setText(QStringLiteral("耀耀粉丝群"));
    m_nameLabel->setTextColor(QColor(0x99, 0x99, 0x99));
    m_nameLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contentView().addSubview(m_nameLabel);
}
