/*
 * Draws a message's items as a table with one fixed-height line each, in the style chosen at
 * construction. The view is its own data source and delegate: setItems stores the list and
 * reloads, and cellForRowAtIndexPath then hands each row's item to the fill method of the style.
 * Fill methods find their subviews by tag in reused cells, so they must set again whatever can
 * differ between items.
 */
#include "LQOfficialItemLinesView.h"

#include "Button.h"
#include "Font.h"
#include "LQColor.h"
#include "LQOfficialCardCell.h"
#include "Label.h"
#include "Log.h"

namespace
{

constexpr qreal kIconInset = 3;

// Looks the view up by tag and calls make only when the cell has none, so make should set just
// what is the same for all items. Keep one view type per tag: for another type the cast fails and
// a second view with that tag is added.
template <class T>
T &taggedView(ui::TableViewCell &cell, int tag, const std::function<std::shared_ptr<T>()> &make)
{
    if (auto *found = dynamic_cast<T *>(cell.contentView().viewWithTag(tag)))
        return *found;
    auto made = make();
    made->setTag(tag);
    cell.contentView().addSubview(made);
    return *made;
}

ui::Label &lineLabel(ui::TableViewCell &cell, int tag, const QColor &color = {})
{
    return taggedView<ui::Label>(cell, tag, [color] {
        auto label = std::make_shared<ui::Label>();
        label->setFont(ui::Font::system(LQOfficialCard::kTextSize));
        if (color.isValid())
            label->setTextColor(color);
        return label;
    });
}

// Sized to its text, its left edge at x, centred in the line.
void placeAt(ui::View &view, qreal x)
{
    // Fitting comes first because the centre is computed from the new width: a view 50 wide at x =
    // 80 gets centre (105, 14) and spans 80 to 130. Text, font and picture must therefore be set
    // before placeAt is called.
    view.sizeToFit();
    view.setCenter(QPointF(view.bounds().width() / 2 + x, LQOfficialCard::kItemLineHeight / 2));
}

QColor valueColor(const QString &hex)
{
    return hex.isEmpty() ? QColor(Qt::black) : LQColor::colorWithHex(hex);
}

} // namespace

LQOfficialItemLinesView::LQOfficialItemLinesView(LineStyle style)
    : m_style(style)
{
    setDataSource(this);
    setDelegate(this);
    setTableFooterView(std::make_shared<ui::View>());
    setSeparatorStyle(SeparatorStyle::None);
    // The cards give this view the height of all its lines, so it has nothing to scroll.
    setScrollEnabled(false);
    setBackgroundColor(Qt::transparent);
    // The id must be registered before cellForRowAtIndexPath first dequeues with it.
    registerClass<ui::TableViewCell>(kLineReuseId);
}

void LQOfficialItemLinesView::setItems(const QVariantList &items)
{
    m_items = items;
    reloadData();
}

qreal LQOfficialItemLinesView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQOfficialCard::kItemLineHeight;
}

ui::TableViewCell::Ptr LQOfficialItemLinesView::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = table.dequeueReusableCell(kLineReuseId, path);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    // A row past the end of the list gets an empty map instead of an invalid read.
    const QVariantMap item
        = path.row < m_items.size() ? m_items.at(path.row).toMap() : QVariantMap();
    switch (m_style) {
    case LineStyle::NameValue:
        fillNameValue(*cell, item);
        break;
    case LineStyle::NameIconValue:
        fillNameIconValue(*cell, item);
        break;
    case LineStyle::Marked:
        fillMarked(*cell, item);
        break;
    }
    return cell;
}

void LQOfficialItemLinesView::fillNameValue(ui::TableViewCell &cell, const QVariantMap &item)
{
    ui::Label &name = lineLabel(cell, kNameTag);
    name.setText(LQOfficialCard::itemText(item, "name"));
    placeAt(name, 0);
    ui::Label &value = lineLabel(cell, kValueTag);
    value.setText(LQOfficialCard::itemText(item, "cont"));
    // Set for each item, with black for an empty colour, so a reused label does not keep the last
    // item's colour.
    value.setTextColor(valueColor(LQOfficialCard::itemText(item, "color")));
    placeAt(value, kValueX);
}

void LQOfficialItemLinesView::fillNameIconValue(ui::TableViewCell &cell, const QVariantMap &item)
{
    ui::Label &name = lineLabel(cell, kNameTag, LQOfficialCard::kValueGrey);
    name.setText(LQOfficialCard::itemText(item, "name"));
    placeAt(name, 0);
    ui::Button &value = taggedView<ui::Button>(cell, kValueTag, [] {
        auto button = ui::Button::create();
        button->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
        button->titleLabel()->setFont(ui::Font::system(LQOfficialCard::kTextSize));
        // The two insets cancel out for the picture but not for the title, which opens a gap of 3
        // between them.
        button->setContentEdgeInsets({ 0, kIconInset, 0, 0 });
        button->setImageEdgeInsets({ 0, -kIconInset, 0, 0 });
        button->setUserInteractionEnabled(false);
        return button;
    });
    const QString icon = LQOfficialCard::itemText(item, "icon");
    // The empty image for an unknown icon also removes the picture a reused button still holds.
    value.setImage(icon == "diamond" ? ui::Image::named(kDiamondImage)
            : icon == "coin"         ? ui::Image::named(kCoinImage)
                                     : ui::Image());
    value.setTitle(LQOfficialCard::itemText(item, "cont"));
    value.setTitleColor(valueColor(LQOfficialCard::itemText(item, "color")));
    placeAt(value, kValueX);
}

void LQOfficialItemLinesView::fillMarked(ui::TableViewCell &cell, const QVariantMap &item)
{
    ui::Label &line = lineLabel(cell, kNameTag);
    // Clamping stays off here, unlike in the rank card: "0-9" on a six-character name colours
    // nothing.
    line.setAttributedText(LQOfficialCard::markedText(LQOfficialCard::itemText(item, "name"),
        LQOfficialCard::itemText(item, "cont"), LQOfficialCard::itemText(item, "color")));
    placeAt(line, 0);
}

void LQOfficialItemLinesView::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // Lines have no selection look, but the row would still count as selected without this.
    table.deselectRowAtIndexPath(path, true);
    LQLog(QStringLiteral("--->点击Cell"));
}
