/*
 * Feeds the live chat list and keeps it at its newest line. The data source helper holds the lines
 * with their text, size and layout; the table asks it for rows and hears of changes through three
 * dataSourceHelper overloads, for one line, a batch, and lines added from an index. m_shouldScroll
 * links dragging to following: a drag clears it, a timer sets it again, and the single-line path
 * reads it before scrolling. Lines that don't fill the list are pushed to the bottom edge by a top
 * inset, worked out after the reload.
 */
#include "LQLiveChatTableView.h"

#include "LQLiveChatStyle.h"
#include "LQLiveChatTableViewCell.h"
#include "Log.h"

using namespace LQLiveChatStyle;

LQLiveChatTableView::LQLiveChatTableView(
    const QRectF &frame, Style style, LQLiveChatNeighbours neighbours)
    : LQTableView(frame, style)
{
    setSeparatorStyle(SeparatorStyle::None);
    setBackgroundColor(Qt::transparent);
    setKeyboardDismissMode(KeyboardDismissMode::OnDrag);
    setAllowsSelection(false);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    registerClass<LQLiveChatTableViewCell>(kReuseIdentifier);
    setDataSource(this);
    setDelegate(this);
    m_dataSourceHelper = LQLiveChatDataSourceHelper::initWithTableView(this, std::move(neighbours));
    m_dataSourceHelper->delegate = this;
    // An opening keyboard brings the newest line into view even while m_shouldScroll is false.
    m_keyboard = ui::Keyboard::shared().observe([this](const ui::KeyboardNotification &n) {
        if (n.name == ui::KeyboardNotification::Name::WillShow)
            scrollToBottomAnimate(true, false);
    });
}

LQLiveChatTableView::~LQLiveChatTableView()
{
    // The helper is shared and may outlive the table, so its pointer back is cleared, as are the
    // data source and delegate, which point at this same object.
    m_dataSourceHelper->delegate = nullptr;
    setDataSource(nullptr);
    setDelegate(nullptr);
}

void LQLiveChatTableView::scrollToBottomAnimate(bool animate, bool alwaysAtTop)
{
    // The scroll view's own motion moves the offset frame by frame, so rows are
    // laid out as they come into view; an animation of the bounds would show the
    // old place with rows laid out only for the new one, a blank list.
    setContentOffset(bottomContentOffset(alwaysAtTop), animate, qint64(kScrollSec * 1000));
}

void LQLiveChatTableView::addPusherTipWithMessage(const QString &message, const QString &title)
{
    m_dataSourceHelper->addPusherTipWithMessage(message, title);
}

void LQLiveChatTableView::addMySentMessage(const QString &text, bool isBullet)
{
    m_dataSourceHelper->addMySentMessage(text, isBullet);
}

void LQLiveChatTableView::clearTableView()
{
    LQLog(QStringLiteral("清除TableView数据"));
    // The data goes before the reload, so that the reload counts the rows that are left.
    m_dataSourceHelper->clearData();
    reloadData();
}

void LQLiveChatTableView::recoveryDataSource()
{
    m_dataSourceHelper->registerSocketNotification();
}

LQLiveChatTableViewCell *LQLiveChatTableView::lowestVisibleCell() const
{
    const auto paths = indexPathsForVisibleRows();
    if (paths.empty())
        return nullptr;
    // The visible paths are not taken to be sorted. Section counts before row, so { 0, 9 } lies
    // lower than { 0, 7 }.
    const auto lowest
        = std::max_element(paths.begin(), paths.end(), [](const auto &a, const auto &b) {
              return std::pair(a.section, a.row) < std::pair(b.section, b.row);
          });
    // The qualified name asks the table for the cell on screen; unqualified, it would find the
    // data source method of this class, which fills a cell. The pointer returned doesn't own the
    // cell and may be null.
    return dynamic_cast<LQLiveChatTableViewCell *>(TableView::cellForRowAtIndexPath(*lowest).get());
}

RoomChatModelPtr LQLiveChatTableView::lowestVisibleModel() const
{
    const LQLiveChatTableViewCell *cell = lowestVisibleCell();
    return cell ? cell->model() : nullptr;
}

int LQLiveChatTableView::numberOfRowsInSection(ui::TableView &, int)
{
    return m_dataSourceHelper->numberOfData();
}

ui::TableViewCell::Ptr LQLiveChatTableView::cellForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    // The cast relies on the constructor having registered this class under the same identifier.
    auto cell = std::dynamic_pointer_cast<LQLiveChatTableViewCell>(
        dequeueReusableCell(kReuseIdentifier, path));
    LQLiveChatDataSourceHelper::Row row = m_dataSourceHelper->rowAtIndex(path.row);
    cell->setupCellWithModel(row.model, row.text, row.height, row.width, std::move(row.layout));
    // A reused cell gets a new callback here. The weak pointer keeps a cell that outlives the
    // table from calling into it.
    std::weak_ptr<View> weak = weak_from_this();
    cell->onClickNickname = [this, weak](const QString &uid) {
        if (weak.lock() && !uid.isEmpty() && onClickNickname)
            onClickNickname(uid);
    };
    return cell;
}

// A new batch reloads the list: each line keeps the row it was drawn in.
QString LQLiveChatTableView::identityForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    const RoomChatModelPtr model = m_dataSourceHelper->modelAtIndex(path.row);
    return model ? model->ID : QString();
}

qreal LQLiveChatTableView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    return m_dataSourceHelper->heightAtIndex(path.row);
}

void LQLiveChatTableView::scrollViewWillBeginDragging(ui::ScrollView &)
{
    m_shouldScroll = false;
}

void LQLiveChatTableView::scrollViewDidEndDragging(ui::ScrollView &, bool)
{
    // The wait counts from the end of the drag, not of the glide after it: the deceleration flag
    // is ignored.
    m_timer = platform::RunLoop::main().after(kResumeFollowingMs, [this] {
        m_timer = {};
        m_shouldScroll = true;
    });
}

// A list 500 high with two rows of 36 gets a top inset of 500 - 72 = 428, which sets the last row
// on the bottom edge. From a content height of 500 on, the inset is zero.
void LQLiveChatTableView::anchorToBottom()
{
    const qreal height = frame().height();
    const qreal content = contentSize().height();
    setContentInset(
        height > content ? ui::EdgeInsets { height - content, 0, 0, 0 } : ui::EdgeInsets {});
}

void LQLiveChatTableView::dataSourceHelper(LQLiveChatDataSourceHelper &, const RoomChatModelPtr &)
{
    reloadData();
    // The scroll uses the insets as they were; the anchoring follows it.
    if (m_shouldScroll)
        scrollToBottomAnimate(true, false);
    anchorToBottom();
}

void LQLiveChatTableView::dataSourceHelper(
    LQLiveChatDataSourceHelper &, const std::vector<RoomChatModelPtr> &models)
{
    // The models only tell whether something came; the rows are read afresh from the helper. This
    // path does not scroll.
    if (models.empty())
        return;
    reloadData();
    anchorToBottom();
}

void LQLiveChatTableView::dataSourceHelper(LQLiveChatDataSourceHelper &, int index)
{
    // The helper must already hold the new lines: with index 7 and 10 lines, rows 7, 8 and 9 are
    // inserted. An index equal to the count means there is nothing to insert.
    const int count = m_dataSourceHelper->numberOfData();
    if (index < 0 || index >= count)
        return;
    std::vector<ui::IndexPath> paths;
    for (int row = index; row < count; ++row)
        paths.push_back({ 0, row });
    beginUpdates();
    insertRows(paths, RowAnimation::None);
    endUpdates();
    m_batchScrollTimer = platform::RunLoop::main().after(
        kBatchInsertScrollMs, [this] { scrollToBottomAnimate(true, false); });
}
