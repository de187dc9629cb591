/*
 * Runs a paged user search in which a tag ties each reply to the search that asked for it. The
 * return key leads to startSearch, which empties the list, raises m_searchTag and, when there is
 * text, stores the keyword and calls search; the footer calls search again for later pages. A
 * reply ends in loaded, which appends rows and decides whether more can be fetched, or in failed,
 * which steps the page back. A message button lies behind the table and shows the hint or the
 * no-result text, with setListHidden keeping the two in step.
 */
#include "LQOnlineSearchViewController.h"

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQHttpHelper.h"
#include "LQLoadingView.h"
#include "LQOnlineSearchTableViewCell.h"
#include "LQRefreshAutoFooter.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TableView.h"
#include "TextField.h"

namespace
{
constexpr qreal kBarHeight = 64;
constexpr qreal kFieldX = 10;
constexpr qreal kFieldY = 27;
constexpr qreal kFieldHeight = 30;
constexpr qreal kCancelWidth = 56;
constexpr qreal kMessageTop = 140;
constexpr qreal kMessageHeight = 40;
constexpr qreal kFooterFontSize = 13;
// Counted in UTF-16 units of kNoResult: units 0 to 11 come before the word, so any change to that
// text's beginning must be matched here.
constexpr int kHotStart = 12; // "热门" in the no-result text
constexpr int kHotLength = 2;
const QString kBarColor = QStringLiteral("#212223");
const QString kFooterColor = QStringLiteral("#898989");
const QString kHotColor = QStringLiteral("f9c20a");
const QColor kMessageColor(0x89, 0x89, 0x89);

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}
} // namespace

LQOnlineSearchViewController::LQOnlineSearchViewController()
{
    // The screen draws its own bar, with the search field and the cancel button, in place of the
    // navigation bar.
    setNavigationBarHidden(true);
}

LQOnlineSearchViewController::~LQOnlineSearchViewController()
{
    // The guard ends before the cancel, so a callback that cancelling might set off finds its
    // token dead and does not touch this object.
    m_guard.end();
    if (m_request)
        m_request->cancel();
}

void LQOnlineSearchViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    setupTable();
    setupSearchBar();
}

void LQOnlineSearchViewController::setupSearchBar()
{
    m_searchBgView = std::make_shared<ui::View>();
    m_searchBgView->setBackgroundColor(LQColor::colorWithHex(kBarColor));
    m_searchTextField = std::make_shared<ui::TextField>();
    m_searchTextField->setBackgroundColor(Qt::white);
    m_searchTextField->setCornerRadius(4);
    m_searchTextField->setPlaceholder(QStringLiteral("搜索耀号/昵称"));
    m_searchTextField->setLeftView(std::make_shared<ui::ImageView>(
        ui::Image::named(QStringLiteral("onlinesearch_icon_search"))));
    m_searchTextField->setReturnKeyType(ui::ReturnKeyType::Search);
    m_searchTextField->setDelegate(this);
    m_cancelButton = ui::Button::create();
    m_cancelButton->setTitle(QStringLiteral("取消"));
    m_cancelButton->setTitleColor(Qt::white);
    m_cancelButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { cancelClick(); });
    m_searchBgView->addSubview(m_searchTextField);
    m_searchBgView->addSubview(m_cancelButton);
    view()->addSubview(m_searchBgView);
}

void LQOnlineSearchViewController::setupTable()
{
    m_contentBtn = ui::Button::create();
    m_contentBtn->setTitle(kHint);
    m_contentBtn->setTitleColor(kMessageColor);
    m_contentBtn->titleLabel()->setFont(ui::Font::system(14));
    m_contentBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        // The button is a link only while it shows the no-result state. Before a first search it
        // carries just the hint, and a tap does nothing.
        if (m_dataArray.isEmpty() && m_searched && m_searchTableView->isHidden())
            goHotClick();
    });
    // Added before the table, so it lies beneath it. The table's clear background lets the hint
    // show through while there are no rows.
    view()->addSubview(m_contentBtn);
    m_searchTableView = std::make_shared<ui::TableView>(QRectF(), ui::TableView::Style::Plain);
    m_searchTableView->setTableHeaderView(std::make_shared<ui::View>());
    m_searchTableView->setTableFooterView(std::make_shared<ui::View>());
    m_searchTableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_searchTableView->setBackgroundColor(Qt::transparent);
    // cellForRowAtIndexPath casts without a check and relies on this id making this cell type.
    m_searchTableView->registerClass(QString::fromLatin1(LQOnlineSearchTableViewCell::kReuseId),
        [](const QString &id) { return std::make_shared<LQOnlineSearchTableViewCell>(id); });
    m_searchTableView->setDelegate(this);
    m_searchTableView->setDataSource(this);
    // The footer is shared and could call its block after this screen is gone; the token stops
    // that.
    const auto alive = m_guard.token();
    m_refreshFooter = std::make_shared<LQRefreshAutoFooter>([this, alive] {
        if (alive)
            search();
    });
    m_refreshFooter->idleShownText = QStringLiteral("上拉加载更多");
    m_refreshFooter->noMoreDataText = QStringLiteral("暂时没有更多了");
    // Nothing to load more of until a first search.
    m_refreshFooter->setHidden(true);
    m_searchTableView->addSubview(m_refreshFooter);
    // The footer makes its label when it joins the list.
    m_refreshFooter->label().setTextColor(LQColor::colorWithHex(kFooterColor));
    m_refreshFooter->label().setFont(ui::Font::system(kFooterFontSize, ui::Font::Weight::Light));
    view()->addSubview(m_searchTableView);
}

void LQOnlineSearchViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    const QRectF area = view()->bounds();
    m_searchBgView->setFrame(QRectF(0, 0, area.width(), kBarHeight));
    m_searchTextField->setFrame(
        QRectF(kFieldX, kFieldY, area.width() - kFieldX - kCancelWidth, kFieldHeight));
    m_cancelButton->setFrame(
        QRectF(area.width() - kCancelWidth, kFieldY, kCancelWidth, kFieldHeight));
    m_searchTableView->setFrame(QRectF(0, kBarHeight, area.width(), area.height() - kBarHeight));
    m_contentBtn->setFrame(QRectF(0, kBarHeight + kMessageTop, area.width(), kMessageHeight));
}

void LQOnlineSearchViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    m_searchTextField->becomeFirstResponder();
    // On while the screen shows and off in viewWillDisappear, so a covered list does not compete
    // for the scroll-to-top gesture.
    m_searchTableView->setScrollsToTop(true);
}

void LQOnlineSearchViewController::viewWillDisappear(bool animated)
{
    LQBaseViewController::viewWillDisappear(animated);
    m_searchTableView->setScrollsToTop(false);
}

bool LQOnlineSearchViewController::textFieldShouldReturn(ui::TextField &)
{
    startSearch();
    return true;
}

void LQOnlineSearchViewController::setListHidden(bool hidden)
{
    m_searchTableView->setHidden(hidden);
    // The button is hidden only when the list is shown and has rows. A hidden list, or a shown but
    // empty one, leaves it visible.
    m_contentBtn->setHidden(!hidden && !m_dataArray.isEmpty());
}

void LQOnlineSearchViewController::startSearch()
{
    const QString text = m_searchTextField->text();
    m_refreshFooter->refreshingText = QStringLiteral("正在搜索") + quoted(text);
    LQLoadingView::showProgressViewWithMessage(QStringLiteral("正在搜索 ") + quoted(text));
    // Hidden again for each search; loaded shows it once the server reports more users than the
    // list holds.
    m_refreshFooter->setHidden(true);
    m_refreshFooter->endRefreshing();
    m_searchTextField->resignFirstResponder();
    m_dataArray.clear();
    // Reloaded right after the clear, so the table does not ask for rows that no longer exist.
    m_searchTableView->reloadData();
    // Whatever is still on its way belongs to an earlier search.
    ++m_searchTag;
    // Empty text sends nothing, but the tag has already been raised, so replies still under way
    // are dropped. The progress view shown above has to be taken down here, as no reply will do
    // it.
    if (text.isEmpty()) {
        setListHidden(true);
        LQLoadingView::dismissProgressView();
        return;
    }
    m_keyword = text;
    m_searched = true;
    // search raises the index before it asks, so 0 makes the first request page 1.
    m_pageIndex = 0;
    // An earlier search may have left the footer in its no-more-data state, which would otherwise
    // carry over to this one.
    m_refreshFooter->resetNoMoreData();
    search();
}

void LQOnlineSearchViewController::search()
{
    // Without a stored keyword there is nothing to ask for; the footer is released so that it does
    // not stay in its refreshing state.
    if (!m_searched) {
        m_refreshFooter->endRefreshing();
        return;
    }
    ++m_pageIndex;
    // Copied into both callbacks. If a search with tag 1 is followed by one with tag 2, the late
    // reply compares 1 with 2 and is ignored.
    const quint64 tag = m_searchTag;
    const auto alive = m_guard.token();
    // Keeps the latest request, which is the one the destructor cancels.
    m_request = LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api(QStringLiteral("user/searchmore.html")),
        { { "keyword", m_keyword }, { "page", QString::number(m_pageIndex) } },
        [this, alive, tag](const QVariantMap &reply, int) {
            if (alive && tag == m_searchTag)
                loaded(reply);
        },
        [this, alive, tag](const QVariantMap &, int) {
            if (alive && tag == m_searchTag)
                failed();
        });
}

void LQOnlineSearchViewController::loaded(const QVariantMap &reply)
{
    LQLoadingView::dismissProgressView();
    setListHidden(false);
    const QVariant data = reply.value("data");
    // Any other type adds no rows: on a first page that leads to the no-result text, on a later
    // page the rows already there stay.
    if (data.typeId() == QMetaType::QVariantList) {
        for (const QVariant &user : data.toList())
            m_dataArray.append(LQOnlineSearchModel::initWithJsonDict<LQOnlineSearchModel>(user));
    }
    m_totalPage = reply.value("totalPage").toInt();
    m_refreshFooter->endRefreshing();
    m_searchTableView->reloadData();
    if (m_dataArray.isEmpty()) {
        showNoResult();
        return;
    }
    // On a first page setListHidden ran above while the array was still empty and left the button
    // visible, so it is hidden now that rows exist.
    m_contentBtn->setHidden(true);
    // The total count decides, not m_totalPage: 10 rows of 25 show the footer, 25 of 25 end the
    // list. A missing count reads as 0 and ends it too.
    if (quint64(m_dataArray.size()) < reply.value("totalCount").toULongLong()) {
        m_contentBtn->setTitle(kHint);
        m_refreshFooter->setHidden(false);
    } else {
        m_refreshFooter->endRefreshingWithNoMoreData();
    }
}

void LQOnlineSearchViewController::showNoResult()
{
    // The whole text is gray first, then units 12 and 13 are recoloured to mark the part that
    // looks like a link.
    ui::AttributedString title(kNoResult, { .foregroundColor = kMessageColor });
    title.addAttributes(
        { .foregroundColor = LQColor::colorWithHex(kHotColor) }, kHotStart, kHotLength);
    m_contentBtn->setAttributedTitle(title);
    // Hiding the table uncovers the button and also meets the condition its tap handler checks.
    setListHidden(true);
}

// Leaves the loaded rows in place. When page 3 fails the index drops to 2, so the next search asks
// for 3 again; a failed first page goes from 1 back to 0.
void LQOnlineSearchViewController::failed()
{
    // The same page is asked for again by the next load-more.
    m_pageIndex = std::max(0, m_pageIndex - 1);
    m_refreshFooter->endRefreshing();
    LQLoadingView::dismissProgressView();
}

ui::TableViewCell::Ptr LQOnlineSearchViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQOnlineSearchTableViewCell>(table.dequeueReusableCell(
        QString::fromLatin1(LQOnlineSearchTableViewCell::kReuseId), path));
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->setModel(*m_dataArray.at(path.row));
    return cell;
}

void LQOnlineSearchViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, true);
    m_searchTextField->resignFirstResponder();
    // The row is checked against the current array, since a new search empties it.
    if (path.row >= 0 && path.row < m_dataArray.size())
        LQRouter::openZone(m_dataArray.at(path.row)->uid);
}

void LQOnlineSearchViewController::scrollViewDidScroll(ui::ScrollView &)
{
    // Moving the list puts the keyboard away, so it does not cover the results.
    m_searchTextField->resignFirstResponder();
}

void LQOnlineSearchViewController::goHotClick()
{
    // The hot list first, then this screen goes; the block may outlive it.
    LQRouter::openHotRooms();
    // Copied to a local because the pop may destroy this object together with m_hotTableClick;
    // after the pop only the local is used.
    const std::function<void()> hotTableClick = m_hotTableClick;
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
    if (hotTableClick)
        hotTableClick();
}

void LQOnlineSearchViewController::cancelClick()
{
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}
