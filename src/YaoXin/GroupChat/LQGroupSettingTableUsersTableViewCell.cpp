/*
 * Puts a caption strip above a members grid that spans the screen and takes the rest of the row.
 */
#include "LQGroupSettingTableUsersTableViewCell.h"

#include "LQGroupSettingRowLabel.h"
#include "LQGroupUsersCollectionView.h"
#include "Screen.h"

LQGroupSettingTableUsersTableViewCell::LQGroupSettingTableUsersTableViewCell(
    const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    contentView().addSubview(groupSettingRowLabel(QStringLiteral("群成员"), kCaptionHeight));
    // The grid starts at 40, where the caption ends, and gets 200 - 40 = 160 points of height.
    m_usersView = std::make_shared<LQGroupUsersCollectionView>(
        QRectF(0, kCaptionHeight, ui::Screen::main().bounds().width(), kHeight - kCaptionHeight));
    contentView().addSubview(m_usersView);
}
