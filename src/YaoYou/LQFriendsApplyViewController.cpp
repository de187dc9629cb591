/*
 * Shows one page of applications under a hint line and carries out accepting and deleting.
 * viewDidLoad() builds the table, asks for the page and clears the counter; the reply passes
 * through loaded() into m_dataArray, which the row methods read by index. The accept and delete
 * steps hold the record itself instead of a row number, so they still reach the right application
 * after rows have moved. Replies test a token of m_guard before they touch this object.
 */
#include "LQFriendsApplyViewController.h"

#include "Font.h"
#include "FriendsApplyTableViewCell.h"
#include "ImageView.h"
#include "LQBadgeCounts.h"
#include "LQEmptyView.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "LQYaoYouCacheOperate.h"
#include "LQYaoYouHttpRequest.h"
#include "LQYaoYouStyle.h"
#include "Label.h"
#include "Screen.h"
#include "TableView.h"

namespace
{
constexpr qreal kHintHeight = 30;
constexpr qreal kHintX = 10;
constexpr qreal kHintFont = 13;
constexpr qreal kHairline = 0.5;
constexpr qreal kHairlineAlpha = 0.6;
} // namespace

LQFriendsApplyViewController::LQFriendsApplyViewController() = default;

LQFriendsApplyViewController::~LQFriendsApplyViewController()
{
    // Replies still under way hold tokens of this guard; ending it keeps them from using the
    // destroyed controller.
    m_guard.end();
}

void LQFriendsApplyViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    // Page and list are set before initData(), which sends m_pageIndex and whose reply appends to
    // the list.
    m_pageIndex = 1;
    m_dataArray.clear();
    initNav();
    initTableView();
    initData();
    resetUnhandledCount();
}

void LQFriendsApplyViewController::initNav()
{
    setTitle(QStringLiteral("耀友申请"));
    enableNavigationBackWithPopFunction(BackPop, true);
}

void LQFriendsApplyViewController::initTableView()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_tableView = std::make_shared<ui::TableView>(
        QRectF(0, 0, screen.width(), screen.height() - LQYaoYouStyle::kNavigationHeight),
        ui::TableView::Style::Plain);
    m_tableView->setBackgroundColor(LQYaoYouStyle::kListBackground);
    auto hint = std::make_shared<ui::View>(QRectF(0, 0, screen.width(), kHintHeight));
    auto label = std::make_shared<ui::Label>(QRectF(kHintX, 0, screen.width(), kHintHeight));
    label->setText(QStringLiteral("耀友申请三天内有效"));
    label->setTextColor(LQYaoYouStyle::kHintText);
    label->setFont(ui::Font::system(kHintFont));
    hint->addSubview(label);
    // The line lies inside the hint's lower edge, at y = 30 - 0.5 = 29.5.
    auto line = std::make_shared<ui::ImageView>(
        QRectF(0, kHintHeight - kHairline, screen.width(), kHairline));
    QColor lineColor = LQYaoYouStyle::kSeparator;
    lineColor.setAlphaF(float(kHairlineAlpha));
    line->setBackgroundColor(lineColor);
    hint->addSubview(line);
    m_tableView->setTableHeaderView(hint);
    m_tableView->setTableFooterView(std::make_shared<ui::View>());
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerClass(FriendsApplyTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<FriendsApplyTableViewCell>(id); });
    view()->addSubview(m_tableView);
}

void LQFriendsApplyViewController::initData()
{
    const auto alive = m_guard.token();
    LQYaoYouHttpRequest::getApplyListWithPage(
        m_pageIndex,
        [this, alive](const QList<std::shared_ptr<LQFriendApplyModel>> &applies, int) {
            if (alive)
                loaded(applies);
        },
        [alive](const QString &msg) {
            if (alive)
                LQYaoYouStyle::showMessage(msg);
        });
}

void LQFriendsApplyViewController::resetUnhandledCount()
{
    // The count is cleared before the notification goes out, so a listener that reads it in
    // response finds the new value.
    LQBadgeCounts::clear(LQBadgeCounts::friendRequestCountKey(LQYaoYouStyle::signedInUid()));
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("FriendRequestCountChanged"));
}

void LQFriendsApplyViewController::loaded(const QList<std::shared_ptr<LQFriendApplyModel>> &applies)
{
    // An empty reply brings up the empty view; the append below then adds nothing.
    if (applies.isEmpty())
        showEmptyView();
    m_dataArray.append(applies);
    m_tableView->reloadData();
}

void LQFriendsApplyViewController::showEmptyView()
{
    // Built at the first need and kept, so a second call adds no second view on top.
    if (!m_emptyView) {
        m_emptyView = std::make_shared<LQEmptyView>(QRectF(QPointF(), view()->bounds().size()));
        m_emptyView->contentLabel->setText(kEmptyText);
        view()->addSubview(m_emptyView);
    }
    // The empty view is a sibling of the table, not its footer, so the table with its hint line is
    // hidden as well.
    m_tableView->setHidden(true);
}

qreal LQFriendsApplyViewController::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQYaoYouStyle::kApplyRowHeight;
}

ui::TableViewCell::Ptr LQFriendsApplyViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<FriendsApplyTableViewCell>(
        table.dequeueReusableCell(FriendsApplyTableViewCell::kReuseId, path));
    // Null when the row lies outside the list; accept() and deleteApplication() both return at
    // once for a null record.
    const auto record = m_dataArray.value(path.row);
    cell->setModel(record);
    // Set anew each time a cell is handed out, because a reused cell still carries the handler of
    // its former row. The handler captures the record, so the button keeps its applicant even if
    // rows above are deleted.
    cell->acceptBtnClick = [this, record](FriendsApplyTableViewCell &) { accept(record); };
    return cell;
}

void LQFriendsApplyViewController::accept(const std::shared_ptr<LQFriendApplyModel> &record)
{
    if (!record)
        return;
    const auto alive = m_guard.token();
    LQYaoYouHttpRequest::agreeFriendApplyWithFriendUid(
        record->uid, QStringLiteral("1"),
        [this, alive, record] {
            // The group sync and the new state do not depend on this screen, so they come before
            // the token check and happen even after it has closed.
            LQYaoYouCacheOperate::getSetListWithType(3, nullptr, nullptr);
            // Answered for good: a reload or a reused row shows it accepted.
            record->state = kAnsweredState;
            // The table and the chat belong to the open screen; a user who has left it is not
            // pulled into a chat.
            if (alive) {
                m_tableView->reloadData();
                LQRouter::openChat(record->uid, record->nickname);
            }
            LQNotificationCenter::sendNotificationWithName(QStringLiteral("YaoYouRefresh"));
        },
        [alive](const QString &msg) {
            if (alive)
                LQYaoYouStyle::showMessage(msg);
        });
}

void LQFriendsApplyViewController::commitEditingStyle(
    ui::TableView &, ui::TableViewCell::EditingStyle, const ui::IndexPath &path)
{
    deleteApplication(m_dataArray.value(path.row));
}

void LQFriendsApplyViewController::deleteApplication(
    const std::shared_ptr<LQFriendApplyModel> &record)
{
    if (!record)
        return;
    const auto alive = m_guard.token();
    LQYaoYouHttpRequest::deleteFriendApplyWithFriendUid(
        record->uid,
        [this, alive, record] {
            // With the screen gone there is no row to remove; the deletion on the server stands.
            if (!alive)
                return;
            // The row the record stands at now, which may have moved since the swipe.
            const qsizetype row = m_dataArray.indexOf(record);
            // indexOf() compares the shared pointers, so it looks for this very object. It gives
            // -1 when the record has already been taken out, for instance by an earlier reply to a
            // second delete of the same row.
            if (row < 0)
                return;
            // The list shrinks before the table is told: numberOfRowsInSection() answers with the
            // list's size, which has to match the table after the deletion.
            m_dataArray.removeAt(row);
            m_tableView->deleteRows({ { 0, int(row) } }, ui::TableView::RowAnimation::Fade);
            // Removing the last row leads to the same empty view as an empty reply.
            if (m_dataArray.isEmpty())
                showEmptyView();
        },
        [alive](const QString &msg) {
            if (alive)
                LQYaoYouStyle::showMessage(msg);
        });
}

void LQFriendsApplyViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, true);
    // A row outside the list gives null and opens nothing.
    if (const auto record = m_dataArray.value(path.row))
        LQRouter::openZone(record->uid);
}
