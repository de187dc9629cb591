/*
 * Lets the base row fill itself first and then adjusts only the avatar ring, name colour and level
 * picture, so what is set here lands on top of the base setup.
 */
#include "LQVevOzevBoardCell.h"

#include "LQBoardStyle.h"

#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQLevelDataModel.h"
#include "LQLevelTable.h"

namespace
{
const QColor kVariantRing(0xFF, 0x3B, 0x30);
} // namespace

LQVevOzevBoardCell::LQVevOzevBoardCell(Style style, const QString &reuseIdentifier)
    : LQBoardTableViewCell(style, reuseIdentifier)
{
}

void LQVevOzevBoardCell::setupWithRow(
    const Row &row, const QColor &nicknameColor, const QString &rankImage)
{
    LQBoardTableViewCell::setupWithRow(row);
    // Empty or non-numeric level text converts to 0, so it skips the lookup and takes the same
    // path as a level the table lacks.
    const auto entry = row.level.toInt() >= 1 ? LQLevelTable::entryForLevel(row.level) : nullptr;
    if (!entry) {
        faceImageView().setBorderColor(kVariantRing);
        if (nicknameColor.isValid())
            setNicknameColor(nicknameColor);
        if (!rankImage.isEmpty())
            LQImageViewWebImage::setWebImageWithSubURLString(
                levelImageView(), rankImage, LQBoardStyle::clearPlaceholder());
        return;
    }
    // A white level leaves the ring clear; its nickname reads black.
    if (entry->color.compare(QLatin1String("ffffff"), Qt::CaseInsensitive) == 0)
        faceImageView().setBorderColor(Qt::transparent);
}
