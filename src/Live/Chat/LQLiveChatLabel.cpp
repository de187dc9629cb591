/*
 * Marks ranges of the label's text as links and reports the value of the one a touch ends on.
 * addCustomLink() styles a range and stores its value under a text key; touchesEnded() turns the
 * touch point into a text index and reads the keys back into numbers to find a range that holds
 * it.
 */
#include "LQLiveChatLabel.h"

#include "Touch.h"

#include <QRegularExpression>

LQLiveChatLabel::LQLiveChatLabel(const QRectF &frame)
    : LayoutLabel(frame)
{
    setUserInteractionEnabled(true);
}

QString LQLiveChatLabel::rangeKey(int location, int length)
{
    return QStringLiteral("{%1, %2}").arg(location).arg(length);
}

void LQLiveChatLabel::addCustomLink(
    const QString &value, int location, int length, const QColor &color, bool underline)
{
    // Refused before the text or the map changes: a range {8, 3} needs at least 11 characters.
    if (value.isEmpty() || location < 0 || length < 0 || location + length == 0
        || attributedText().length() < location + length)
        return;
    ui::AttributedString text = attributedText();
    ui::TextAttributes link;
    if (color.isValid())
        link.foregroundColor = color;
    if (underline)
        link.underline = true;
    text.addAttributes(link, location, length);
    // The text changed: the label lays it out anew.
    setTextLayout(text, textStyle(), nullptr);
    // Adding the same range again replaces its value.
    m_customLinkDict.insert(rangeKey(location, length), value);
}

int LQLiveChatLabel::indexAtPoint(const QPointF &point) const
{
    return std::max(0, characterIndexAt(point));
}

void LQLiveChatLabel::touchesBegan(const ui::TouchSet &, const ui::Event &)
{
    // Taken here: a touch on the text is the label's.
}

void LQLiveChatLabel::touchesEnded(const ui::TouchSet &touches, const ui::Event &event)
{
    if (m_customLinkDict.isEmpty() || touches.empty()) {
        LayoutLabel::touchesEnded(touches, event);
        return;
    }
    const int index = indexAtPoint((*touches.begin())->locationInView(this));
    static const QRegularExpression range(QStringLiteral("^\\{(\\d+), (\\d+)\\}$"));
    for (auto it = m_customLinkDict.cbegin(); it != m_customLinkDict.cend(); ++it) {
        const auto match = range.match(it.key());
        const int location = match.captured(1).toInt();
        const int length = match.captured(2).toInt();
        // For the link {3, 4}, indexes 4 to 7 hit. indexAtPoint() gives 0 where there is no text,
        // and no location is below 0, so such a touch hits no link.
        if (location < index && index <= location + length && delegate) {
            delegate->label(*this, it.value());
            return;
        }
    }
    LayoutLabel::touchesEnded(touches, event);
}
