/*
 * Shows a settings screen from the groups in m_allGroups, which this code reads but does not fill.
 * The controller is the table's data source and delegate: each question about counts, heights,
 * bands or cells is looked up through group() or item(), which answer null for a path out of
 * range. A tap takes the same way to the item and ends in its itemClick callback. The table itself
 * is made on the first call of tableView().
 */
#include "LQBaseSettingTableViewController.h"

#include "Font.h"
#include "LQCustomSettingCell.h"
#include "Label.h"
#include "Screen.h"
#include "TableView.h"

namespace
{
const QColor kTableBackground(0xF4, 0xF4, 0xF4);
const QColor kSectionTextColor(0x5f, 0x64, 0x6e);
const QString kSectionFont = QStringLiteral("Georgia");

ui::View::Ptr sectionBand(const QString &text, qreal height, const QColor &background)
{
    // A band without height gets no view at all, so a group that leaves its header or footer at 0
    // costs nothing here.
    if (height <= 0)
        return nullptr;
    auto label
        = std::make_shared<ui::Label>(QRectF(0, 0, ui::Screen::main().bounds().width(), height));
    label->setTextColor(kSectionTextColor);
    label->setFont(
        ui::Font::named(kSectionFont, LQBaseSettingTableViewController::kSectionFontSize));
    label->setBackgroundColor(background);
    // The three leading spaces serve as the left indent, as the label itself starts at the
    // screen's edge.
    label->setText(QStringLiteral("   %1").arg(text));
    return label;
}
} // namespace

LQBaseSettingTableViewController::LQBaseSettingTableViewController() = default;

LQBaseSettingTableViewController::~LQBaseSettingTableViewController()
{
    // The table is shared with the view it was added to and may outlive this controller, while its
    // two links back are plain pointers to it. They are cleared here so that the table cannot call
    // a destroyed object.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

ui::TableView *LQBaseSettingTableViewController::tableView()
{
    // Made on first use, so the table can be set up before the view loads. The member keeps the
    // ownership; callers get a plain pointer.
    if (!m_tableView) {
        const QRectF screen = ui::Screen::main().bounds();
        m_tableView = std::make_shared<ui::TableView>(
            QRectF(0, 0, screen.width(), screen.height() - kNavigationHeight),
            ui::TableView::Style::Plain);
        m_tableView->setBackgroundColor(kTableBackground);
        m_tableView->setSeparatorInset({});
        // An empty footer: no separators below the last row.
        m_tableView->setTableFooterView(std::make_shared<ui::View>());
        m_tableView->setDataSource(this);
        m_tableView->setDelegate(this);
    }
    return m_tableView.get();
}

void LQBaseSettingTableViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    // Called for its effect: it makes m_tableView if nothing has asked for it yet, and the next
    // line needs it.
    tableView();
    view()->addSubview(m_tableView);
}

const LQCustomSettingGroup *LQBaseSettingTableViewController::group(int section) const
{
    // The range is checked before the cast to size_t, which would turn a negative section into a
    // huge index. With two groups, sections 0 and 1 are found, while -1 and 2 give null.
    return section >= 0 && section < int(m_allGroups.size()) ? m_allGroups[size_t(section)].get()
                                                             : nullptr;
}

LQCustomSettingItem::Ptr LQBaseSettingTableViewController::item(const ui::IndexPath &path) const
{
    const LQCustomSettingGroup *g = group(path.section);
    if (!g || path.row < 0 || path.row >= int(g->items.size()))
        return nullptr;
    return g->items[size_t(path.row)];
}

int LQBaseSettingTableViewController::numberOfSectionsInTableView(ui::TableView &)
{
    return int(m_allGroups.size());
}

int LQBaseSettingTableViewController::numberOfRowsInSection(ui::TableView &, int section)
{
    const LQCustomSettingGroup *g = group(section);
    return g ? int(g->items.size()) : 0;
}

ui::TableViewCell::Ptr LQBaseSettingTableViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    const LQCustomSettingGroup *g = group(path.section);
    auto row = item(path);
    // A path without an item still gets a cell, in the default style and with a null item, because
    // the table is owed one for each row it asks about.
    const int style = row ? row->cellStyle : LQCustomSettingItem::StyleDefault;
    auto cell = settingCell(table, style, g ? g->itemsBgColor : QColor(Qt::white));
    cell->setItem(row);
    cell->indexPath = path;
    return cell;
}

std::shared_ptr<LQCustomSettingCell> LQBaseSettingTableViewController::settingCell(
    ui::TableView &table, int style, const QColor &bgColor)
{
    return LQCustomSettingCell::settingCellWithTableView(table, style, bgColor);
}

qreal LQBaseSettingTableViewController::heightForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    const LQCustomSettingGroup *g = group(path.section);
    // One height serves all rows of a group; rows cannot differ within it.
    return g ? g->itemsHeight : 0;
}

qreal LQBaseSettingTableViewController::heightForHeaderInSection(ui::TableView &, int section)
{
    const LQCustomSettingGroup *g = group(section);
    return g ? g->groupHeaderHeight : 0;
}

qreal LQBaseSettingTableViewController::heightForFooterInSection(ui::TableView &, int section)
{
    const LQCustomSettingGroup *g = group(section);
    return g ? g->groupFooterHeight : 0;
}

ui::View::Ptr LQBaseSettingTableViewController::viewForHeaderInSection(ui::TableView &, int section)
{
    const LQCustomSettingGroup *g = group(section);
    // The band is built with the same height that heightForHeaderInSection reports, so the two
    // agree. The footer below works alike.
    return g ? sectionBand(g->groupHeaderText, g->groupHeaderHeight, g->groupHeaderBgColor)
             : nullptr;
}

ui::View::Ptr LQBaseSettingTableViewController::viewForFooterInSection(ui::TableView &, int section)
{
    const LQCustomSettingGroup *g = group(section);
    return g ? sectionBand(g->groupFooterText, g->groupFooterHeight, g->groupFooterBgColor)
             : nullptr;
}

void LQBaseSettingTableViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // A shared pointer of its own, not a reference into the group, so the item survives even if
    // the callback replaces the groups. The callback comes last because neither the table nor this
    // controller may be touched after it.
    auto row = item(path);
    if (!row)
        return;
    // Rows without a highlight stay selected, unseen.
    if (row->highlightsOnTouch())
        table.deselectRowAtIndexPath(path, true);
    // The callback may pop this screen: keep the item alive through it.
    if (row->itemClick)
        row->itemClick(*row);
}
