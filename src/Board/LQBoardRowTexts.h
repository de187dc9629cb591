#pragma once

#include "LQRowText.h"

// The texts of one board row, each laid out once and kept with the row, so
// that a row refilled into a reused cell, or scrolled back into sight, is
// drawn without measuring its texts again.
class LQBoardRowTexts
{
public:
    using Text = LQRowText;

    Text place;
    Text nickname;
    Text lev;
    Text score;

    // Texts laid out so far by every row: what scrolling must not add to.
    static qint64 layoutCount() { return LQRowText::layoutCount(); }
};
