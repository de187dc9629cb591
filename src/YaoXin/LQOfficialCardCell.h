#pragma once

#include "AttributedString.h"
#include "LQOfficialMessageModel.h"
#include "TableViewCell.h"

#include <QVariantMap>

#include <functional>
#include <optional>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// What the cards of the official list share: the geometry every height
// formula assumes, reading items by position, measuring text and the marks
// the server sends inside a line.
namespace LQOfficialCard
{

constexpr qreal kCardInset = 12; // the card background from the row's sides
constexpr qreal kTextInset = 24; // the card's text from the row's sides
constexpr qreal kCardGap = 10; // under each card
constexpr qreal kItemLineHeight = 28;
constexpr qreal kTextSize = 16;
constexpr qreal kTitleSize = 17;
constexpr qreal kSmallSize = 13;
constexpr qreal kArrowScale = 0.7;
inline const QColor kValueGrey { 0x61, 0x64, 0x6B };
inline const QColor kTimeGrey { 0x99, 0x99, 0x99 };

// The width text is measured and laid out at: the screen's width - 48.
qreal textWidth();
// The item at index, or an empty map past the end or for a non-map entry.
QVariantMap itemAt(const LQOfficialMessageModel &model, int index);
QString itemText(const QVariantMap &item, const QString &key);
// The text's height at textWidth() in the font (with line spacing), 0 for none.
qreal measuredHeight(const QString &text, const QFont &font, qreal lineSpacing = 0);
ui::AttributedString spacedText(
    const QString &text, const QFont &font, const QColor &color, qreal lineSpacing);
// Every ↑ and ↓ at 0.7 of the title's size; a colour, when given, for all.
ui::AttributedString withSmallArrows(
    const QString &text, qreal titlePointSize, const QColor &color = {});

// A mark "a-b" (first and last UTF-16 position, both included) read against a
// text of textLength. Two plain numbers with a <= b, inside the text, or none.
// clampToText keeps the part inside the text of a span that runs past its end.
std::optional<std::pair<int, int>> markedSpan(
    const QString &mark, int textLength, bool clampToText = false);
// The text with its marked span coloured; a bad mark or colour leaves it plain.
ui::AttributedString markedText(
    const QString &text, const QString &mark, const QString &hexColor, bool clampToText = false);

// Clears the button's image, then loads the level table's icon for the level
// (any value, read as text) when the table has an entry with an icon.
void setLevelBadge(ui::Button &button, const QVariant &level);

} // namespace LQOfficialCard

// The base of every card of the official list: a stretched card background,
// no selection look, filled from one message.
class LQOfficialCardCell : public ui::TableViewCell
{
public:
    static inline const QString kBackgroundImage = QStringLiteral("YaoXin_Official_Card_Bg");

    explicit LQOfficialCardCell(const QString &reuseIdentifier);

    virtual void setDataWithModel(const LQOfficialMessageModel &model) = 0;
    ui::ImageView &bgImageView() const { return *m_bgImageView; }

    void layoutSubviews() override;

protected:
    // A one-line label added to the content view.
    std::shared_ptr<ui::Label> addLabel(qreal pointSize, const QColor &color);
    std::shared_ptr<ui::Button> addButton();
    // The width inside the card's text insets.
    qreal innerWidth() const;

private:
    std::shared_ptr<ui::ImageView> m_bgImageView;
};
