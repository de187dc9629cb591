#pragma once

#include "LQBoardTableViewCell.h"

#include <QColor>

// A variant user row kept for the board pages: a red ring until the level
// colours it (none for a white level), the caller's nickname colour where one
// is given, and the rank picture in place of the level icon for rows of no
// known level.
class LQVevOzevBoardCell : public LQBoardTableViewCell
{
public:
    static constexpr auto kReuseId = "boardVariantCellReuseIdentifier";

    explicit LQVevOzevBoardCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    // rankImage: an image key shown where the level has no icon.
    void setupWithRow(const Row &row, const QColor &nicknameColor, const QString &rankImage);
};
