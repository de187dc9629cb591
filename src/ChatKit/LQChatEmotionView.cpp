/*
 * Builds a sideways-paging emotion grid and fills it from a replaceable loader. Construction
 * creates the grid and page control before requesting the list, because a loader may answer at
 * once and showList needs both. The list is stored padded to whole pages, and the grid then reads
 * it back through the data source calls. Grid items count down columns while stored entries count
 * along rows, so lookups go through entryIndexForItem. Scrolling and the page control keep each
 * other in step.
 */
#include "LQChatEmotionView.h"

#include "CollectionViewFlowLayout.h"
#include "LQChatStyle.h"
#include "LQEmotionCollectionViewCell.h"
#include "Log.h"

namespace
{
const QColor kPanelBackground(0xF4, 0xF4, 0xF4);
constexpr qreal kGridX = 5;
constexpr qreal kGridY = 10;
constexpr qreal kEmotionGap = 1;
constexpr qreal kGridInset = 10;
constexpr qreal kPageControlHeight = 10;
} // namespace

LQChatEmotionView::Loader &LQChatEmotionView::emotionLoader()
{
    static Loader loader
        = [](LQCommonCacheOperate::Lists success, LQCommonCacheOperate::Failure failure) {
              LQCommonCacheOperate::getUpdateExpressionWithType(
                  1, std::move(success), std::move(failure));
          };
    return loader;
}

LQChatEmotionView::LQChatEmotionView(const QRectF &frame)
    : ui::View(frame)
{
    initUI();
    requestEmotion();
}

// The grid holds raw pointers to this view and is shared, so it may outlive it; clear them first.
LQChatEmotionView::~LQChatEmotionView()
{
    m_emotionCollectionView->setDataSource(nullptr);
    m_emotionCollectionView->setDelegate(nullptr);
}

void LQChatEmotionView::initUI()
{
    setBackgroundColor(kPanelBackground);
    const qreal width = frame().width();
    const qreal height = frame().height();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    // Seven columns and three rows with their gaps fill the grid exactly, which keeps one section
    // equal to one page for paging. A 366 by 182 panel gives (366 - 10 - 6) / 7 = 50 wide and (182
    // - 10 - 20 - 2) / 3 = 50 high.
    layout->setItemSize(QSizeF((width - 2 * kGridX - (kColumns - 1) * kEmotionGap) / kColumns,
        (height - kGridY - 2 * kGridInset - (kRows - 1) * kEmotionGap) / kRows));
    layout->setMinimumInteritemSpacing(kEmotionGap);
    layout->setMinimumLineSpacing(kEmotionGap);
    layout->setSectionInset(ui::EdgeInsets { kGridInset, 0, kGridInset, 0 });
    m_emotionCollectionView = std::make_shared<ui::CollectionView>(
        QRectF(kGridX, kGridY, width - 2 * kGridX, height - kGridY), layout);
    m_emotionCollectionView->setPagingEnabled(true);
    m_emotionCollectionView->setShowsHorizontalScrollIndicator(false);
    m_emotionCollectionView->setShowsVerticalScrollIndicator(false);
    m_emotionCollectionView->setBackgroundColor(Qt::transparent);
    m_emotionCollectionView->registerClass<LQEmotionCollectionViewCell>(
        LQEmotionCollectionViewCell::kReuseIdentifier);
    m_emotionCollectionView->setDataSource(this);
    m_emotionCollectionView->setDelegate(this);
    addSubview(m_emotionCollectionView);

    m_pageControll = std::make_shared<ui::PageControl>(QRectF(0, 0, width, kPageControlHeight));
    m_pageControll->setCurrentPageIndicatorTintColor(LQChatStyle::kDarkText);
    m_pageControll->setPageIndicatorTintColor(Qt::lightGray);
    m_pageControll->setCurrentPage(0);
    m_pageControll->setNumberOfPages(0);
    m_pageControll->addTarget(
        ui::Control::ValueChanged, [this](ui::Control &) { onChangePageControll(); });
    addSubview(m_pageControll);
}

void LQChatEmotionView::requestEmotion()
{
    // The answer may come after this view is gone, so both callbacks test the token before
    // touching any member.
    const auto alive = m_guard.token();
    emotionLoader()(
        [this, alive](const LQModelArray &list) {
            if (alive)
                showList(list);
        },
        [this, alive](const QString &msg, int) {
            if (!alive)
                return;
            LQLog(QStringLiteral("获取表情热更新失败：%1").arg(msg));
            // The counter is not reset on success, so later calls to requestEmotion share the same
            // allowance. With no earlier failures, one call makes at most four requests.
            if (m_retryTimes < kMaxRetries) {
                ++m_retryTimes;
                requestEmotion();
            }
        });
}

void LQChatEmotionView::showList(const LQModelArray &list)
{
    std::vector<std::shared_ptr<LQExpressionDataModel>> entries;
    // A model of another type casts to null and so becomes a blank entry in its place.
    for (const auto &model : list)
        entries.push_back(std::dynamic_pointer_cast<LQExpressionDataModel>(model));
    // Rounds up to whole pages: 22 entries give (22 + 20) / 21 = 2 pages, padded to 42. An empty
    // list gives no pages and hides the page control.
    const size_t pages = (entries.size() + kPageSize - 1) / kPageSize;
    entries.resize(pages * kPageSize); // blanks up to a full last page
    m_pageControll->setNumberOfPages(int(pages));
    m_pageControll->setHidden(pages == 0);
    // Store the list before reloading, since the reload asks the data source methods, which read
    // m_dataSource.
    m_dataSource = std::move(entries);
    m_emotionCollectionView->reloadData();
}

// Item 4 of a page lies in column 4 / 3 = 1 and row 4 % 3 = 1, so it shows entry 1 * 7 + 1 = 8 of
// that page.
int LQChatEmotionView::entryIndexForItem(const ui::IndexPath &path)
{
    // A page's items run down its columns; its entries run along its rows.
    const int column = path.item() / kRows;
    const int row = path.item() % kRows;
    return path.section * kPageSize + row * kColumns + column;
}

// Reverses entryIndexForItem: entry 8 is item (8 % 7) * 3 + 8 / 7 = 4 on page 0. Without layout
// attributes for that item the result is an empty rectangle.
QRectF LQChatEmotionView::rectForEntry(int index)
{
    const int page = index / kPageSize;
    const int inPage = index % kPageSize;
    const auto path = ui::IndexPath::forItem((inPage % kColumns) * kRows + inPage / kColumns, page);
    const auto attributes = m_emotionCollectionView->layoutAttributesForItemAtIndexPath(path);
    if (!attributes)
        return {};
    return m_emotionCollectionView->convertRectTo(attributes->frame, this);
}

int LQChatEmotionView::numberOfSectionsInCollectionView(ui::CollectionView &)
{
    return int(m_dataSource.size() / kPageSize);
}

int LQChatEmotionView::numberOfItemsInSection(ui::CollectionView &, int)
{
    return kPageSize;
}

ui::CollectionViewCell::Ptr LQChatEmotionView::cellForItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQEmotionCollectionViewCell>(
        collection.dequeueReusableCell(LQEmotionCollectionViewCell::kReuseIdentifier, path));
    const auto &entry = m_dataSource.at(size_t(entryIndexForItem(path)));
    cell->setupWithImageKey(entry ? entry->reskey : QString());
    return cell;
}

bool LQChatEmotionView::shouldHighlightItemAtIndexPath(
    ui::CollectionView &, const ui::IndexPath &path)
{
    return m_dataSource.at(size_t(entryIndexForItem(path))) != nullptr;
}

void LQChatEmotionView::didSelectItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    collection.deselectItemAtIndexPath(path, false);
    const auto entry = m_dataSource.at(size_t(entryIndexForItem(path)));
    if (!entry)
        return; // a blank entry is no emotion
    // The delegate may destroy this view, so the token is taken before the call and checked before
    // the handler member is read. The local entry keeps the model alive throughout.
    const auto alive = m_guard.token();
    if (m_delegate)
        m_delegate->emotionView(*this, entry);
    if (alive && m_emotionSelectHandler)
        m_emotionSelectHandler(entry);
}

void LQChatEmotionView::scrollViewDidScroll(ui::ScrollView &scroll)
{
    const qreal extent = scroll.frame().width();
    // Adding half a page rounds to the nearest one: at width 300, offset 140 stays on page 0 and
    // offset 160 gives page 1.
    if (extent > 0)
        m_pageControll->setCurrentPage(int((scroll.contentOffset().x() + extent / 2) / extent));
}

void LQChatEmotionView::onChangePageControll()
{
    m_emotionCollectionView->setContentOffset(
        QPointF(m_pageControll->currentPage() * m_emotionCollectionView->frame().width(), 0));
}
