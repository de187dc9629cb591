/*
 * Holds what the cards have in common: helpers that read items by position, measure and colour
 * text and load level badges, and a base cell that draws the card background. Height functions and
 * layouts rely on the same insets, so changing one affects both. Subclasses add their views
 * through addLabel and addButton, and call the base layoutSubviews from their own so that the
 * background follows the row's size.
 */
#include "LQOfficialCardCell.h"

#include "Button.h"
#include "Conversions.h"
#include "Font.h"
#include "ImageView.h"
#include "LQButtonWebImage.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQLevelDataModel.h"
#include "LQRichTextMarkup.h"
#include "Label.h"
#include "Screen.h"
#include "TextLayout.h"

#include <QRegularExpression>

namespace
{
constexpr int kCapInset = 5;
} // namespace

qreal LQOfficialCard::textWidth()
{
    // A 375-wide screen gives 375 - 48 = 327. This equals innerWidth only while the row is as wide
    // as the screen; in a narrower row, text could wrap into more lines than were measured.
    return ui::Screen::main().bounds().width() - 2 * kTextInset;
}

QVariantMap LQOfficialCard::itemAt(const LQOfficialMessageModel &model, int index)
{
    // QList::at needs a valid index, so the range is tested first. An entry that is no map becomes
    // an empty one in toMap, and callers can treat both cases alike.
    if (index < 0 || index >= model.items.size())
        return {};
    return model.items.at(index).toMap();
}

QString LQOfficialCard::itemText(const QVariantMap &item, const QString &key)
{
    return Conversions::stringWithObject(item.value(key));
}

ui::AttributedString LQOfficialCard::spacedText(
    const QString &text, const QFont &font, const QColor &color, qreal lineSpacing)
{
    ui::TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = color;
    if (lineSpacing > 0)
        attributes.lineSpacing = lineSpacing;
    return ui::AttributedString(text, attributes);
}

qreal LQOfficialCard::measuredHeight(const QString &text, const QFont &font, qreal lineSpacing)
{
    if (text.isEmpty())
        return 0;
    ui::TextStyle style;
    style.font = font;
    style.numberOfLines = 0;
    style.lineBreakMode = ui::LineBreakMode::WordWrap;
    // Black is only a filler, as colour does not affect size. Font and spacing go through
    // spacedText, which callers also use for display, so measured and drawn text match.
    return ui::TextLayout(spacedText(text, font, Qt::black, lineSpacing), style, textWidth())
        .exactSize()
        .height();
}

ui::AttributedString LQOfficialCard::withSmallArrows(
    const QString &text, qreal titlePointSize, const QColor &color)
{
    ui::AttributedString styled(text);
    if (color.isValid()) {
        ui::TextAttributes all;
        all.foregroundColor = color;
        styled.addAttributes(all, 0, styled.length());
    }
    const auto arrows = LQRichTextMarkup::locationOfString(text, QStringLiteral("↑|↓"));
    if (!arrows)
        return styled;
    ui::TextAttributes small;
    small.font = ui::Font::system(titlePointSize * kArrowScale);
    // Both arrows are single UTF-16 units, so a length of 1 covers each. Only the font is set
    // here, which leaves the colour from above on them.
    for (int at : *arrows)
        styled.addAttributes(small, at, 1);
    return styled;
}

std::optional<std::pair<int, int>> LQOfficialCard::markedSpan(
    const QString &mark, int textLength, bool clampToText)
{
    // At most nine digits are accepted, so toInt cannot overflow: 999999999 is below 2147483647.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,9})\\s*-\\s*(\\d{1,9})\\s*$"));
    const auto match = pattern.match(mark);
    if (!match.hasMatch())
        return std::nullopt;
    const int first = match.captured(1).toInt();
    int last = match.captured(2).toInt();
    // An empty text rejects each mark here, because first >= 0 is then true.
    if (last < first || first >= textLength)
        return std::nullopt;
    if (last >= textLength) {
        if (!clampToText)
            return std::nullopt;
        last = textLength - 1;
    }
    // Turns the inclusive end into a length: on ten characters "2-5" returns { 2, 4 }. With
    // clamping, "2-12" gets last = 9 and returns { 2, 8 }.
    return std::pair { first, last - first + 1 };
}

ui::AttributedString LQOfficialCard::markedText(
    const QString &text, const QString &mark, const QString &hexColor, bool clampToText)
{
    ui::AttributedString styled(text);
    const auto span = markedSpan(mark, int(text.size()), clampToText);
    if (!span || hexColor.isEmpty())
        return styled;
    ui::TextAttributes coloured;
    coloured.foregroundColor = LQColor::colorWithHex(hexColor);
    styled.addAttributes(coloured, span->first, span->second);
    return styled;
}

void LQOfficialCard::setLevelBadge(ui::Button &button, const QVariant &level)
{
    // Cleared first because a new icon may arrive later or not at all, and a reused button would
    // show the previous message's level meanwhile.
    button.setImage(ui::Image());
    // A level missing from the table and an entry of another type both end as null here, leaving
    // the button without an image.
    const auto entry = std::dynamic_pointer_cast<LQLevelDataModel>(
        LQCacheDataShare::shareStore()->levelModelDict().value(
            Conversions::stringWithObject(level)));
    if (entry && !entry->icon.isEmpty())
        LQButtonWebImage::setWebImageWithSubURLString(button, entry->icon, ui::Image());
}

LQOfficialCardCell::LQOfficialCardCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    m_bgImageView = std::make_shared<ui::ImageView>();
    m_bgImageView->setImage(ui::Image::named(kBackgroundImage)
                                .resizableImage({ kCapInset, kCapInset, kCapInset, kCapInset }));
    // Added in the base constructor, before a subclass adds its views, so the background lies
    // behind them.
    contentView().addSubview(m_bgImageView);
}

void LQOfficialCardCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QSizeF size = bounds().size();
    // The max keeps the height from turning negative in a row lower than the gap, such as 0 - 10
    // in a cell not yet sized.
    m_bgImageView->setFrame(
        QRectF(LQOfficialCard::kCardInset, 0, size.width() - 2 * LQOfficialCard::kCardInset,
            std::max<qreal>(0, size.height() - LQOfficialCard::kCardGap)));
}

std::shared_ptr<ui::Label> LQOfficialCardCell::addLabel(qreal pointSize, const QColor &color)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(pointSize));
    label->setTextColor(color);
    contentView().addSubview(label);
    return label;
}

std::shared_ptr<ui::Button> LQOfficialCardCell::addButton()
{
    auto button = ui::Button::create(ui::Button::Type::Custom);
    contentView().addSubview(button);
    return button;
}

qreal LQOfficialCardCell::innerWidth() const
{
    return bounds().width() - 2 * LQOfficialCard::kTextInset;
}
