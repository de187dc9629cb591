/*
 * Builds a settings row with a caption on the left and a switch on the right, which the owner
 * reads and wires through muteSwitch().
 */
#include "LQGroupMuteTableViewCell.h"

#include "LQGroupSettingRowLabel.h"
#include "Screen.h"
#include "Switch.h"

namespace
{
constexpr qreal kMuteSwitchWidth = 51;
constexpr qreal kMuteSwitchHeight = 31;
constexpr qreal kMuteSwitchRight = 15;
} // namespace

LQGroupMuteTableViewCell::LQGroupMuteTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    contentView().addSubview(groupSettingRowLabel(QStringLiteral("全员禁言"), kHeight));
    // On a 375-point screen x is 375 - 15 - 51 = 309, and y is (70 - 31) / 2 = 19.5, which centres
    // the switch in the row.
    m_muteSwitch = std::make_shared<ui::Switch>(
        QRectF(ui::Screen::main().bounds().width() - kMuteSwitchRight - kMuteSwitchWidth,
            (kHeight - kMuteSwitchHeight) / 2, kMuteSwitchWidth, kMuteSwitchHeight));
    contentView().addSubview(m_muteSwitch);
}
