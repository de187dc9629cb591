#pragma once

#include "TextLayout.h"

#include <QString>

#include <memory>

namespace ui
{
class LayoutLabel;
} // namespace ui

// The texts of one board row, each laid out once and kept with the row, so
// that a row refilled into a reused cell, or scrolled back into sight, is
// drawn without measuring its texts again. A text is laid out anew only when
// what it shows, its style or the width it is laid out in changes.
class LQBoardRowTexts
{
public:
    // One text and its layout.
    class Text
    {
    public:
        // The layout of text in style at width, shrunk down to minimumScale
        // to fit a finite width; the kept one when all are as before.
        const ui::TextLayout &layOut(
            const QString &text, const ui::TextStyle &style, qreal width, qreal minimumScale = 1);
        // Hands the layout to label; clears it before the first layOut.
        void show(ui::LayoutLabel &label) const;
        // Null before the first layOut.
        const ui::TextLayout *layout() const { return m_layout.get(); }

    private:
        bool keeps(
            const QString &text, const ui::TextStyle &style, qreal width, qreal minimumScale) const;

        QString m_text;
        ui::TextStyle m_style;
        ui::TextStyle m_shownStyle; // shrunk to fit
        qreal m_width = -1;
        qreal m_minimumScale = 1;
        std::shared_ptr<const ui::TextLayout> m_layout;
    };

    Text place;
    Text nickname;
    Text lev;
    Text score;

    // Texts laid out so far by every row: what scrolling must not add to.
    static qint64 layoutCount();
};
