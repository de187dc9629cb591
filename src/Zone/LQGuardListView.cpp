/*
 * Loads a list of guarded users page by page into a table inside a popup. didShow asks for page 1,
 * and the table's footer calls getDataSource again for the page that m_page names by then. A good
 * reply goes to loaded, which adds the rows and moves m_page on; an error goes to failed, which
 * leaves m_page alone. One label over the table serves for both the empty and the failed state.
 */
#include "LQGuardListView.h"

#include "Font.h"
#include "LQDialogView.h"
#include "LQGuardListTableViewCell.h"
#include "LQZoneHttpRequest.h"
#include "LQZoneListFooter.h"
#include "LQZoneStyle.h"
#include "Label.h"
#include "TableView.h"

namespace
{
const QColor kGuardSeparator(0xDD, 0xDD, 0xDD, 26);
constexpr qreal kGuardSeparatorInset = 8;
} // namespace

LQGuardListView::LQGuardListView(const QRectF &frame)
    : LQZonePopupView(frame, QStringLiteral("TA守护的人"))
{
    m_tableView = std::make_shared<ui::TableView>(QRectF(), ui::TableView::Style::Plain);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerClass(LQGuardListTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<LQGuardListTableViewCell>(id); });
    m_tableView->setTableFooterView(std::make_shared<ui::View>());
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine);
    m_tableView->setSeparatorColor(kGuardSeparator);
    m_tableView->setSeparatorInset({ 0, kGuardSeparatorInset, 0, kGuardSeparatorInset });
    m_tableView->setShowsVerticalScrollIndicator(false);
    // The footer's callback holds a token as well, since the footer is shared and might call after
    // this view is gone.
    const auto alive = m_guard.token();
    m_footer = lqZoneListFooter(*m_tableView, {}, {}, {}, [this, alive] {
        if (alive)
            getDataSource();
    });
    panel()->addSubview(m_tableView);
    m_promptLabel = std::make_shared<ui::Label>();
    m_promptLabel->setTextColor(Qt::white);
    m_promptLabel->setFont(ui::Font::system(14));
    m_promptLabel->setTextAlignment(Qt::AlignCenter);
    m_promptLabel->setHidden(true);
    panel()->addSubview(m_promptLabel);
}

LQGuardListView::~LQGuardListView()
{
    // Ended before the table is let go, so that late replies and footer calls stop at their token
    // test. The table is shared too, hence the cleared pointers.
    m_guard.end();
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void LQGuardListView::layoutSubviews()
{
    LQZonePopupView::layoutSubviews();
    m_tableView->setFrame(listFrame());
    m_promptLabel->setFrame(listFrame());
}

void LQGuardListView::didShow()
{
    // Each showing starts over at page 1. The old rows stay until that page arrives, and loaded
    // then replaces them.
    m_page = 1;
    getDataSource();
}

void LQGuardListView::getDataSource()
{
    const auto alive = m_guard.token();
    LQZoneHttpRequest::getZoneGuardListWithUid(
        uid, m_page,
        [this, alive](const auto &rows, quint64 page, quint64 total) {
            if (alive)
                loaded(rows, page, total);
        },
        [this, alive](const QString &msg, int code) {
            if (alive)
                failed(msg, code);
        });
}

void LQGuardListView::loaded(
    const QList<std::shared_ptr<LQZoneGuardModel>> &rows, quint64 page, quint64 total)
{
    // Page 1 begins a new list, while later pages are added below the rows already there.
    if (page == 1)
        m_rows.clear();
    m_rows << rows;
    // The total is compared with the page number, so it counts pages, not rows. With a total of 3,
    // the reply for page 1 sets m_page to 2, and the one for page 3 tells the footer that there is
    // no more.
    if (page == total) {
        m_footer->endRefreshingWithNoMoreData();
    } else {
        m_footer->endRefreshing();
        m_page = page + 1;
    }
    m_tableView->reloadData();
    m_promptLabel->setText(kNobodyText);
    m_promptLabel->setHidden(!m_rows.isEmpty());
}

void LQGuardListView::failed(const QString &msg, int code)
{
    // The footer has to leave its loading state here as well. As m_page has not moved, the next
    // call asks for the same page again.
    m_footer->endRefreshing();
    m_promptLabel->setHidden(false);
    // This code means that the user guards nobody, which is an answer and not a fault, so the
    // prompt says so and no dialog opens.
    if (code == kGuardsNobody) {
        m_promptLabel->setText(kNobodyText);
        return;
    }
    m_promptLabel->setText(kFailedText);
    LQDialogView::showDialog(msg);
}

ui::TableViewCell::Ptr LQGuardListView::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQGuardListTableViewCell>(
        table.dequeueReusableCell(LQGuardListTableViewCell::kReuseId, path));
    // Rows count from 0 and places from 1, so the first row shows 1.
    cell->setData(m_rows.value(path.row), path.row + 1);
    return cell;
}

void LQGuardListView::didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path)
{
    // The popup stays open after a tap, so the highlight has to be taken off here.
    table.deselectRowAtIndexPath(path, true);
    if (clickBlock && path.row < m_rows.size())
        clickBlock(m_rows.at(path.row)->uid);
}
