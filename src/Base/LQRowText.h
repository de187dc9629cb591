#pragma once

#include "AttributedString.h"
#include "TextLayout.h"

#include <QString>

#include <memory>

namespace ui
{
class LayoutLabel;
} // namespace ui

// One text of a list row and its layout, kept with the row, so that a row
// refilled into a reused cell, or scrolled back into sight, is drawn without
// measuring its text again. It is laid out anew only when what it shows, its
// style or the width it is laid out in changes.
class LQRowText
{
public:
    // The layout of text in style at width, shrunk down to minimumScale to
    // fit a finite width; the kept one when all are as before.
    const ui::TextLayout &layOut(const ui::AttributedString &text, const ui::TextStyle &style,
        qreal width, qreal minimumScale = 1);
    const ui::TextLayout &layOut(
        const QString &text, const ui::TextStyle &style, qreal width, qreal minimumScale = 1);
    // Hands the layout to label; clears it before the first layOut.
    void show(ui::LayoutLabel &label) const;
    // Null before the first layOut.
    const ui::TextLayout *layout() const { return m_layout.get(); }

    // Texts laid out so far by every row: what scrolling must not add to.
    static qint64 layoutCount();

private:
    bool keeps(const ui::AttributedString &text, const ui::TextStyle &style, qreal width,
        qreal minimumScale) const;

    ui::AttributedString m_text;
    ui::TextStyle m_style;
    ui::TextStyle m_shownStyle; // shrunk to fit
    qreal m_width = -1;
    qreal m_minimumScale = 1;
    std::shared_ptr<const ui::TextLayout> m_layout;
};
