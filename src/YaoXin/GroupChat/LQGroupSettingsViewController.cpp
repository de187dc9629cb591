/*
 * Runs the group settings screen by serving as both data source and delegate of its grouped table.
 * viewDidLoad sets the manager flag before the table is built, because the section count is read
 * from it: three sections for a manager, two otherwise. Each section holds a single row, so the
 * section index alone decides the cell class and the row height.
 */
#include "LQGroupSettingsViewController.h"

#include "LQGroupMuteTableViewCell.h"
#include "LQGroupSettingFooterView.h"
#include "LQGroupSettingGroupNameTableViewCell.h"
#include "LQGroupSettingTableUsersTableViewCell.h"
#include "LQGroupSettingsTableHeaderView.h"
#include "Screen.h"

namespace
{
const QColor kGroupSettingsBackground { 0xF4, 0xF4, 0xF4 };

qreal groupSettingsScreenWidth()
{
    return ui::Screen::main().bounds().width();
}

// A header or footer view held in a plain container of its own frame.
template <class Content>
std::shared_ptr<ui::View> groupSettingsContainer(
    const QRectF &frame, std::shared_ptr<Content> &content)
{
    // The new view goes out through the reference, so the controller keeps a typed pointer to it
    // while the table is handed just the container.
    content = std::make_shared<Content>(frame);
    auto container = std::make_shared<ui::View>(frame);
    container->addSubview(content);
    return container;
}
} // namespace

void LQGroupSettingsViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("群设置"));
    isGroupManager = true;
    initTableView();
}

void LQGroupSettingsViewController::initTableView()
{
    m_settingsTableView
        = std::make_shared<ui::TableView>(view()->bounds(), ui::TableView::Style::Grouped);
    m_settingsTableView->setBackgroundColor(kGroupSettingsBackground);
    m_settingsTableView->setDataSource(this);
    m_settingsTableView->setDelegate(this);
    view()->addSubview(m_settingsTableView);
    const qreal w = groupSettingsScreenWidth();
    m_settingsTableView->setTableHeaderView(
        groupSettingsContainer({ 0, 0, w, kHeaderHeight }, m_settingTableHeaderView));
    m_settingsTableView->setTableFooterView(
        groupSettingsContainer({ 0, 0, w, kFooterHeight }, m_settingTableFooterView));
    // The three ids registered here must cover those cellForRowAtIndexPath dequeues.
    m_settingsTableView->registerClass(kUserCell, [](const QString &id) {
        return std::make_shared<LQGroupSettingTableUsersTableViewCell>(id);
    });
    m_settingsTableView->registerClass(kNameCell, [](const QString &id) {
        return std::make_shared<LQGroupSettingGroupNameTableViewCell>(id);
    });
    m_settingsTableView->registerClass(kMuteCell,
        [](const QString &id) { return std::make_shared<LQGroupMuteTableViewCell>(id); });
}

ui::View::Ptr LQGroupSettingsViewController::viewForHeaderInSection(ui::TableView &, int)
{
    auto gap
        = std::make_shared<ui::View>(QRectF(0, 0, groupSettingsScreenWidth(), kSectionViewHeight));
    gap->setBackgroundColor(kGroupSettingsBackground);
    return gap;
}

qreal LQGroupSettingsViewController::heightForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    // The mute row in section 2 is given the same height as the group-name row.
    if (path.section == 1 || path.section == 2)
        return LQGroupSettingGroupNameTableViewCell::kHeight;
    return LQGroupSettingTableUsersTableViewCell::kHeight;
}

ui::TableViewCell::Ptr LQGroupSettingsViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // The range check protects the array lookup below, whose order is the section order: section 2
    // yields kMuteCell. Other paths get a plain cell.
    if (path.row == 0 && path.section >= 0 && path.section <= 2) {
        const QString ids[] = { kUserCell, kNameCell, kMuteCell };
        return table.dequeueReusableCell(ids[path.section], path);
    }
    return std::make_shared<ui::TableViewCell>();
}

void LQGroupSettingsViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // Selecting a row has no action of its own, so the highlight is simply taken off again.
    table.deselectRowAtIndexPath(path, true);
}
