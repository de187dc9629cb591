/*
 * Shows anchors in a grid where taps choose them, and follows the chosen ones together. Both
 * constructors build the subviews first and then fill the lists, either from a request or from the
 * data passed in. m_dataSource holds the display order, while m_choseDict holds the chosen records
 * by uid; cells take their mark from the latter, and the follow button sends its keys. The
 * handlers report the click and the outcome to the owner.
 */
#include "LQRecommendedHosterView.h"

#include "Check.h"
#include "CollectionView.h"
#include "CollectionViewFlowLayout.h"
#include "Font.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQDialogView.h"
#include "LQLoadingView.h"
#include "LQRecommendStyle.h"
#include "LQRecommendedCell.h"
#include "LQVevOzevHttpHelper.h"
#include "Label.h"
#include "Log.h"
#include "Screen.h"

namespace
{
constexpr qreal kTitleImageRatio = 0.85;
constexpr qreal kGridHeightRatio = 0.7;
constexpr int kColumns = 3;
constexpr int kRows = 3;
constexpr qreal kFollowFontSize = 16;
} // namespace

LQRecommendedHosterView::LQRecommendedHosterView(const QRectF &frame, bool isFullScreen)
    : ui::View(frame)
    , m_isFullScreen(isFullScreen)
{
    // The views must exist before any data arrives, because filling the lists ends with a reload
    // of m_collectionView.
    initUI();
    requestData();
}

LQRecommendedHosterView::LQRecommendedHosterView(
    const QRectF &frame, const QVariant &dataArr, bool isFullScreen)
    : ui::View(frame)
    , m_isFullScreen(isFullScreen)
{
    initUI();
    analysisDataArr(dataArr);
}

LQRecommendedHosterView::~LQRecommendedHosterView()
{
    // Keeps a pending reply from reaching the view's members or handlers once it is destroyed.
    m_guard.end();
}

void LQRecommendedHosterView::initUI()
{
    initTitleView();
    initFollowBtn();
    initCollectionView();
}

void LQRecommendedHosterView::initTitleView()
{
    m_titleView = std::make_shared<ui::View>();
    m_titleImage = std::make_shared<ui::ImageView>();
    m_titleImage->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_titleImage->setImage(ui::Image::named(
        m_isFullScreen ? LQRecommendStyle::kTitleBig : LQRecommendStyle::kTitleSmall));
    m_titleView->addSubview(m_titleImage);
    addSubview(m_titleView);
}

void LQRecommendedHosterView::initFollowBtn()
{
    m_followBtn = std::make_shared<LQButton>();
    // Half of the 40-point height rounds the button's ends completely.
    m_followBtn->setCornerRadius(kFollowSize.height() / 2);
    m_followBtn->setTitle(kFollowTitle);
    m_followBtn->setTitleColor(Qt::white);
    m_followBtn->titleLabel()->setFont(ui::Font::system(kFollowFontSize));
    m_followBtn->setBackgroundColor(LQRecommendStyle::kFollowGold);
    m_followBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickFollowBtn(); });
    addSubview(m_followBtn);
}

void LQRecommendedHosterView::initCollectionView()
{
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(kLineSpacing);
    layout->setMinimumInteritemSpacing(kItemSpacing);
    m_collectionView = std::make_shared<ui::CollectionView>(QRectF(), layout);
    m_collectionView->setBackgroundColor(Qt::transparent);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setBounces(false);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    // Registered under the same id that cellForItemAtIndexPath dequeues; its static cast to
    // LQRecommendedCell relies on this class.
    m_collectionView->registerClass<LQRecommendedCell>(LQRecommendedCell::kReuseId);
    addSubview(m_collectionView);
}

void LQRecommendedHosterView::layoutSubviews()
{
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    m_titleView->setFrame(QRectF(0, 0, w, kTitleHeight));
    m_titleImage->setFrame(QRectF(0, 0, kTitleImageRatio * w, kTitleHeight));
    // Centring comes after the frame, since it shifts a picture whose width, 0.85 of the view, is
    // already set.
    m_titleImage->setCenterX(w / 2);
    m_followBtn->setFrame(
        QRectF(QPointF((w - kFollowSize.width()) / 2, h - kFollowBottom), kFollowSize));
    const qreal screenHeight = ui::Screen::main().bounds().height();
    const qreal gridWidth = w - kSideMargin;
    // The cast holds because initCollectionView creates the collection view with a flow layout.
    auto &layout
        = static_cast<ui::CollectionViewFlowLayout &>(m_collectionView->collectionViewLayout());
    // The row height follows the screen, not this view. With a view 350 wide and a screen 800
    // high, the grid is 300 wide and an item is (300 - 30) / 3 = 90 wide and (560 - 50 - 40 - 10 -
    // 20) / 3, about 146.7, high.
    layout.setItemSize(QSizeF((gridWidth - 2 * kItemSpacing) / kColumns,
        (kGridHeightRatio * screenHeight - kTitleHeight - kFollowSize.height() - kLineSpacing
            - 2 * kLineSpacing)
            / kRows));
    // Continuing that example with a view 560 high, the grid starts at x = 25 and is 560 - 50 - 40
    // - 5 = 465 high, enough for three rows and their two gaps, about 460.
    m_collectionView->setFrame(QRectF((w - gridWidth) / 2, kTitleHeight, gridWidth,
        h - kTitleHeight - kFollowSize.height() - kGridBottomGap));
}

void LQRecommendedHosterView::requestData()
{
    LQLoadingView::showProgressViewWithMessage(QString());
    const auto alive = m_guard.token();
    LQVevOzevHttpHelper::requestRecommendedDataWithSuccess(
        [this, alive](const QVariantList &list) {
            // Dismissed before the guard test, because the progress display is not tied to this
            // view and would otherwise stay up after the view has gone.
            LQLoadingView::dismissProgressView();
            if (!alive)
                return;
            // An empty reply leaves the current list and choice as they were.
            if (list.isEmpty()) {
                LQLog(QStringLiteral("--->推荐数组为空"));
                return;
            }
            // Both containers are emptied together so that a repeated request replaces the records
            // and no uid stays chosen without its item.
            m_dataSource.clear();
            m_choseDict.clear();
            for (const QVariant &anchor : list)
                append(anchor.toMap());
            m_collectionView->reloadData();
        },
        [alive](const QString &msg, int) {
            LQLoadingView::dismissProgressView();
            if (alive)
                LQDialogView::showDialog(msg);
        });
}

void LQRecommendedHosterView::analysisDataArr(const QVariant &dataArr)
{
    // Tests the exact stored type, so even a QStringList, which could convert to a list, is
    // refused.
    if (dataArr.typeId() != QMetaType::QVariantList) {
        LQLog(QStringLiteral("--->数据解析错误，dataArr 不是数组"));
        return;
    }
    const QVariantList list = dataArr.toList();
    if (list.isEmpty()) {
        LQLog(QStringLiteral("--->数据为空"));
        return;
    }
    for (const QVariant &element : list) {
        if (element.typeId() != QMetaType::QVariantMap) {
            LQLog(QStringLiteral("--->数据解析失败，数据格式错误"));
            // One bad element does not stop the rest from being shown.
            continue;
        }
        append(element.toMap());
    }
    m_collectionView->reloadData();
}

void LQRecommendedHosterView::append(const QVariantMap &anchor)
{
    auto model = std::make_shared<LQRecommendedModel>();
    model->setValueWithDict(anchor);
    m_dataSource << model;
    // An anchor without a uid is shown but cannot be followed, so it stays out of the choice. Two
    // records with the same uid get two items but share one entry.
    if (!model->uid.isEmpty())
        m_choseDict.insert(model->uid, model);
}

ui::CollectionViewCell::Ptr LQRecommendedHosterView::cellForItemAtIndexPath(
    ui::CollectionView &view, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQRecommendedCell>(
        view.dequeueReusableCell(LQRecommendedCell::kReuseId, path));
    const LQRecommendedPtr &model = m_dataSource.at(path.item());
    cell->setupCellWithModel(model);
    // Cells are reused, so the mark is set every time from m_choseDict rather than left as the
    // previous item had it.
    cell->setIsChosen(!model->uid.isEmpty() && m_choseDict.contains(model->uid));
    return cell;
}

void LQRecommendedHosterView::didSelectItemAtIndexPath(
    ui::CollectionView &, const ui::IndexPath &path)
{
    selectItem(path.item());
}

void LQRecommendedHosterView::selectItem(int row)
{
    if (row < 0 || row >= m_dataSource.size())
        return;
    auto cell = std::dynamic_pointer_cast<LQRecommendedCell>(
        m_collectionView->cellForItemAtIndexPath({ 0, row }));
    // The toggle starts from the cell's own state, so without a cell the choice is left unchanged.
    if (!cell)
        return;
    cell->setIsChosen(!cell->isChosen());
    const LQRecommendedPtr &model = m_dataSource.at(row);
    if (model->uid.isEmpty())
        return;
    // The cell has already flipped, so its new state decides whether the uid is added or removed.
    if (cell->isChosen())
        m_choseDict.insert(model->uid, model);
    else
        m_choseDict.remove(model->uid);
    // With two uids chosen, removing one leaves the button dark and enabled; removing the second
    // makes it grey and disabled until another is chosen.
    const bool any = !m_choseDict.isEmpty();
    m_followBtn->setBackgroundColor(
        any ? LQRecommendStyle::kFollowDark : LQRecommendStyle::kFollowOff);
    m_followBtn->setEnabled(any);
}

void LQRecommendedHosterView::onClickFollowBtn()
{
    // The method is public and the button starts enabled even with no data, so an empty choice has
    // to be stopped here.
    if (m_choseDict.isEmpty())
        return;
    // A copy of the keys: taps made while the request runs do not alter the uids later given to
    // successHandler.
    const QStringList uids = m_choseDict.keys();
    // Called before the request is sent, so it signals the click and says nothing about the
    // result.
    if (followBtnClickHandler)
        followBtnClickHandler(uids);
    const auto alive = m_guard.token();
    LQVevOzevHttpHelper::likeUsersWithUsersUID(
        uids,
        [this, alive, uids] {
            LQDialogView::showDialog(LQRecommendStyle::kFollowed);
            // The dialog appears even if the view has gone, but the handler is a member, so alive
            // must be tested before it is read.
            if (alive && successHandler)
                successHandler(uids);
        },
        [this, alive](const QString &msg, int code) {
            LQDialogView::showDialog(msg);
            if (alive && failureHandler)
                failureHandler(msg, code);
        });
}
