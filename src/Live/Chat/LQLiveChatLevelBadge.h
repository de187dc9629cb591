#pragma once

#include "LQRoundRectLabel.h"

// A chat row's round level badge. Rows are drawn afresh as lines arrive, ten
// at a time, and most carry one of a few dozen badges: each distinct badge is
// drawn once into a kept picture and laid from it on whole device pixels
// wherever it lands on a clear picture (a row's own).
class LQLiveChatLevelBadge : public LQRoundRectLabel
{
public:
    explicit LQLiveChatLevelBadge(const QRectF &frame);

    // How many pictures are kept (bounded; all are dropped when it is full).
    static int keptPictureCount();

protected:
    void draw(QPainter &painter, const QRectF &rect) override;
};
