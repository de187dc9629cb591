/*
 * Shows the user's level header above a table of ranking rows, and switches the table between the
 * whole ranking and the rows around the user's own place. The whole ranking arrives page by page:
 * requestData asks for m_page, loaded appends the rows and sets the next page from the reply. A
 * reply for page 1 also refills the header and starts the list afresh. The user's surroundings
 * come in one reply through requestMyRankData, and m_isMyRank then keeps the footer from asking
 * for further pages. Both requests share the loading view, the footer and the failure path, and
 * their replies are dropped once the guard has ended.
 */
#include "LQMyRankViewController.h"

#include "AttributedString.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQBaseViewController.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQImageViewWebImage.h"
#include "LQLoadingView.h"
#include "LQModelField.h"
#include "LQRankProgressView.h"
#include "LQZoneHttpRequest.h"
#include "LQZoneListFooter.h"
#include "LQZoneMyRankCell.h"
#include "LQZoneStyle.h"
#include "LQZoneViewController.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TableView.h"

namespace
{
constexpr qreal kMyRankFaceSide = 64;
constexpr qreal kMyRankBarWidth = 202;
constexpr qreal kMyRankBarHeight = 12;
const QColor kMyRankHeader(0x2A, 0x2B, 0x30);
const QString kMyRankGeorgia = QStringLiteral("Georgia");
const QString kAllRanks = QStringLiteral("全部排名");

// A missing or empty reply value becomes "0", so the texts built from it have no gap and
// fillHeader always has something to highlight.
QString textOrZero(const QVariant &value)
{
    const QString text = value.toString();
    return text.isEmpty() ? QStringLiteral("0") : text;
}
} // namespace

LQMyRankViewController::LQMyRankViewController() = default;

LQMyRankViewController::~LQMyRankViewController()
{
    // End the guard before the members go, so late replies and footer calls do nothing. The table
    // is shared, so its raw pointers to this object are cleared as well.
    m_guard.end();
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void LQMyRankViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    // The views come first: the loading view is laid over m_tableView, and the reply handlers use
    // the footer and header without testing them for null.
    initUI();
    LQLoadingView::showProgressViewWithContentMessage({}, m_tableView.get());
    requestData();
}

void LQMyRankViewController::viewDidAppear(bool animated)
{
    LQBaseViewController::viewDidAppear(animated);
    // Applied again on each appearance, because a screen shown in between may have changed the
    // navigation bar.
    initNav();
}

void LQMyRankViewController::initNav()
{
    setNavigationBarHidden(true);
    setTitle(QStringLiteral("我的等级"));
    // The screen may not be in a navigation controller yet, so the pointer is tested. The header
    // draws its own title and back button in place of the bar.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    view()->setBackgroundColor(Qt::white);
}

void LQMyRankViewController::initUI()
{
    initNav();
    initHeader();
    initTableView();
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    // Without stored user details the address is empty and the placeholder image is passed along
    // with it.
    LQImageViewWebImage::setWebImageWithSubURLString(*m_faceImg, user ? user->face : QString(),
        ui::Image::named(QString::fromLatin1(LQZoneStyle::kHeadPlaceholder)));
    // Half of the 64-point side gives a radius of 32, a full circle. Without clipping, the image
    // would show past the rounded corners.
    m_faceImg->setCornerRadius(m_faceImg->width() / 2);
    m_faceImg->setClipsToBounds(true);
}

void LQMyRankViewController::initHeader()
{
    const qreal w = ui::Screen::main().bounds().width();
    m_headerView = std::make_shared<ui::View>(QRectF(0, 0, w, kHeaderHeight));
    m_headerView->setBackgroundColor(kMyRankHeader);
    view()->addSubview(m_headerView);
    m_backBtn = ui::Button::create(ui::Button::Type::Custom, QRectF(4, 20, 44, 44));
    m_backBtn->setImage(ui::Image::named(LQBaseViewController::kBackArrowImage));
    m_backBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickBack(); });
    auto title = std::make_shared<ui::Label>(QRectF(60, 20, w - 120, 44));
    title->setText(QStringLiteral("我的等级"));
    title->setTextColor(Qt::white);
    title->setFont(ui::Font::system(17));
    title->setTextAlignment(Qt::AlignCenter);
    m_faceImg = std::make_shared<ui::ImageView>(QRectF(20, 72, kMyRankFaceSide, kMyRankFaceSide));
    m_faceImg->setContentMode(ui::ContentMode::ScaleAspectFill);
    // The text column starts at 20 + 64 + 16 = 100 points, just right of the face.
    const qreal infoX = 20 + kMyRankFaceSide + 16;
    m_levelLabel = std::make_shared<ui::Label>(QRectF(infoX, 72, 120, 22));
    m_levelLabel->setTextColor(LQZoneStyle::kHighlight);
    m_levelLabel->setFont(ui::Font::named(kMyRankGeorgia, 18));
    m_progressView = std::make_shared<LQRankProgressView>(
        QRectF(infoX, 100, kMyRankBarWidth, kMyRankBarHeight));
    m_restHourLabel = std::make_shared<ui::Label>(QRectF(infoX, 116, w - infoX - 10, 26));
    // The button and the type label share the row from 150 to 200 points, half the width each,
    // within the 210-point header. Their texts swap roles when the mode changes.
    m_myRankBtn = ui::Button::create(ui::Button::Type::Custom, QRectF(0, 150, w / 2, 50));
    m_myRankBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickMyRank(); });
    m_rankTypeLabel = std::make_shared<ui::Label>(QRectF(w / 2, 150, w / 2, 50));
    m_rankTypeLabel->setTextColor(Qt::white);
    m_rankTypeLabel->setFont(ui::Font::system(14));
    m_rankTypeLabel->setTextAlignment(Qt::AlignCenter);
    m_rankTypeLabel->setText(kAllRanks);
    for (const ui::View::Ptr &child :
        std::initializer_list<ui::View::Ptr> { m_backBtn, title, m_faceImg, m_levelLabel,
            m_progressView, m_restHourLabel, m_myRankBtn, m_rankTypeLabel })
        m_headerView->addSubview(child);
    // Gives the button a title before the first reply has set m_myRank. It needs m_myRankBtn, so
    // it comes after the views are made.
    setRankTitle();
}

void LQMyRankViewController::initTableView()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_bgView = std::make_shared<ui::View>(
        QRectF(0, kHeaderHeight, screen.width(), screen.height() - kHeaderHeight));
    view()->addSubview(m_bgView);
    // The frame is relative to m_bgView, which already sits below the header, so the table starts
    // at 0.
    m_tableView = std::make_shared<ui::TableView>(
        QRectF(0, 0, screen.width(), screen.height() - kHeaderHeight), ui::TableView::Style::Plain);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->registerClass(LQZoneMyRankCell::kReuseId,
        [](const QString &id) { return std::make_shared<LQZoneMyRankCell>(id); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_bgView->addSubview(m_tableView);
    const auto alive = m_guard.token();
    m_footer = lqZoneListFooter(*m_tableView, QStringLiteral("加载更多排行"),
        QStringLiteral("正在加载更多排行消息..."), QStringLiteral("没有更多排行了"), [this, alive] {
            if (!alive)
                return;
            // The surroundings of the user's place have no further pages, so the footer is just
            // put back to rest. In the whole ranking it loads the page held in m_page.
            if (m_isMyRank)
                m_footer->endRefreshing();
            else
                requestData();
        });
}

void LQMyRankViewController::requestData()
{
    const auto alive = m_guard.token();
    // m_page is an empty string on the first request. After that it holds the page named by the
    // last reply plus one, or "1" after a return from the user's surroundings.
    LQZoneHttpRequest::requestMyRankBoardAndInfoWithPage(
        m_page,
        [this, alive](const QVariantMap &reply, int) {
            if (alive)
                loaded(reply);
        },
        [this, alive](const QString &msg, int) {
            if (alive)
                failed(msg);
        });
}

void LQMyRankViewController::loaded(const QVariantMap &reply)
{
    LQLoadingView::dismissProgressViewWithView(m_tableView.get());
    const qint64 page = lqLeadingInteger(reply.value(QStringLiteral("page")).toString());
    const QVariantList entries = reply.value(QStringLiteral("ranklist")).toList();
    // The page number comes from the reply, not from the request. For page 1 fillHeader clears
    // m_rows, so it must run before the new rows are appended; later pages add to what is there.
    if (page == 1)
        fillHeader(reply);
    for (const QVariant &entry : entries) {
        auto row = std::make_shared<LQZoneRankModel>();
        row->setValueWithDict(entry.toMap());
        m_rows << row;
    }
    m_tableView->reloadData();
    // An empty page marks the end of the ranking. Otherwise the end mark is lifted first, since an
    // earlier end or the surroundings mode may have left it set.
    if (entries.isEmpty()) {
        m_footer->endRefreshingWithNoMoreData();
    } else {
        m_footer->resetNoMoreData();
        m_footer->endRefreshing();
    }
    // A reply for page 1 makes the next request ask for "2". A failed request never gets here, so
    // the same page is asked for again.
    m_page = QString::number(page + 1);
}

void LQMyRankViewController::fillHeader(const QVariantMap &reply)
{
    m_rows.clear();
    const auto integer = [&reply](const char *key) {
        return lqLeadingInteger(reply.value(QString::fromLatin1(key)).toString());
    };
    const QString hour = textOrZero(reply.value(QStringLiteral("hour")));
    m_rankTypeLabel->setText(kAllRanks);
    // Never null after this line, which is what lets onClickMyRank go past its null test.
    m_myRank = textOrZero(reply.value(QStringLiteral("myrank")));
    m_myLev = reply.value(QStringLiteral("mylev")).toString();
    // The three experience values become a fraction from 0 to 1 for the bar, which does not clamp
    // by itself.
    m_progressView->setProgress(LQRankProgressView::levelProgress(
        integer("curexp"), integer("lastexp"), integer("nextexp")));
    m_levelLabel->setText(QStringLiteral("Lv.%1").arg(m_myLev));
    setRankTitle();
    const QString rest = QStringLiteral("升级还需%1小时").arg(hour);
    ui::AttributedString text(rest, { .font = ui::Font::system(13), .foregroundColor = Qt::white });
    // For hour "12" the text is "升级还需12小时" and the highlight covers 2 characters from index 4. The
    // words before the number contain no digits, so the first match is the inserted number.
    text.addAttributes(
        { .font = ui::Font::named(kMyRankGeorgia, 18), .foregroundColor = LQZoneStyle::kHighlight },
        int(rest.indexOf(hour)), int(hour.size()));
    m_restHourLabel->setAttributedText(text);
    // Page 1 starts the list anew, so the table goes back to its top.
    m_tableView->setContentOffset(m_tableView->minimumContentOffset());
}

void LQMyRankViewController::setRankTitle()
{
    const qint64 rank = lqLeadingInteger(m_myRank);
    ui::AttributedString title(QStringLiteral("我的排名："),
        { .font = ui::Font::system(12), .foregroundColor = Qt::white });
    // Places 1 to 9999 are shown as numbers. Anything outside, such as 0 or 10000, reads "未上榜".
    if (rank > kRankedUpTo || rank < 1)
        title.append(QStringLiteral("未上榜"),
            { .font = ui::Font::system(12), .foregroundColor = LQZoneStyle::kHighlight });
    else
        title.append(m_myRank,
            { .font = ui::Font::named(kMyRankGeorgia, 18),
                .foregroundColor = LQZoneStyle::kHighlight });
    m_myRankBtn->setAttributedTitle(title);
}

void LQMyRankViewController::failed(const QString &msg)
{
    LQLoadingView::dismissProgressViewWithView(m_tableView.get());
    // The footer has to leave its loading state here too. m_page stays as it was, so the next pull
    // repeats the failed page.
    m_footer->endRefreshing();
    LQDialogView::showDialog(msg);
}

void LQMyRankViewController::onClickMyRank()
{
    // Back to the whole ranking: the mode is cleared before the request so the footer pages again,
    // and m_page is set to "1" so that the reply refills header and list.
    if (m_isMyRank) {
        m_isMyRank = false;
        m_rows.clear();
        m_tableView->reloadData();
        m_rankTypeLabel->setText(kAllRanks);
        setRankTitle();
        LQLoadingView::showProgressViewWithContentMessage({}, m_tableView.get());
        m_page = QStringLiteral("1");
        requestData();
        return;
    }
    // Null means that no page 1 reply has come yet, so the place is not known.
    if (m_myRank.isNull())
        return;
    const qint64 rank = lqLeadingInteger(m_myRank);
    if (rank > kRankedUpTo)
        return;
    // Places 31 to 9999 fetch their own surroundings. Up to 30 the list is kept and merely
    // scrolled, provided the row is loaded.
    if (rank > kNearFrom) {
        m_isMyRank = true;
        // Emptied at once so that rows of the whole ranking do not stand under the "我的排名" label
        // while the request runs.
        m_rows.clear();
        m_rankTypeLabel->setText(QStringLiteral("我的排名"));
        m_myRankBtn->setAttributedTitle(ui::AttributedString(
            kAllRanks, { .font = ui::Font::system(14), .foregroundColor = Qt::white }));
        m_tableView->reloadData();
        LQLoadingView::showProgressViewWithContentMessage({}, m_tableView.get());
        requestMyRankData();
        return;
    }
    m_rankTypeLabel->setText(kAllRanks);
    // The row whose index is the place: the one just below the user's own.
    if (rank < m_rows.size())
        m_tableView->scrollToRowAtIndexPath(
            { 0, int(rank) }, ui::TableView::ScrollPosition::Middle, true);
}

void LQMyRankViewController::requestMyRankData()
{
    const auto alive = m_guard.token();
    LQZoneHttpRequest::requestRankBoardMyRankWithSuccess(
        [this, alive](const QList<std::shared_ptr<LQZoneRankModel>> &rows, const QVariant &) {
            if (!alive)
                return;
            LQLoadingView::dismissProgressViewWithView(m_tableView.get());
            // Set here as well, because this public method can be called without going through
            // onClickMyRank.
            m_isMyRank = true;
            if (!rows.isEmpty()) {
                m_rows = rows;
                m_tableView->reloadData();
            }
            // This reply is complete, so the footer shows the end at once instead of offering
            // more.
            m_footer->endRefreshingWithNoMoreData();
            const QString own = LQCacheDataShare::shareStore()->signedInUid();
            // Brings the user's own row to the middle and stops at the first match. Without a
            // match the table stays where it is.
            for (int i = 0; i < m_rows.size(); ++i) {
                if (m_rows.at(i)->uid == own) {
                    m_tableView->scrollToRowAtIndexPath(
                        { 0, i }, ui::TableView::ScrollPosition::Middle, true);
                    break;
                }
            }
        },
        [this, alive](const QString &msg, int) {
            if (alive)
                failed(msg);
        });
}

void LQMyRankViewController::onClickBack()
{
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

ui::TableViewCell::Ptr LQMyRankViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQZoneMyRankCell>(
        table.dequeueReusableCell(LQZoneMyRankCell::kReuseId, path));
    // A row outside the list gives a null model.
    cell->setupCellWithModel(m_rows.value(path.row));
    return cell;
}

void LQMyRankViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, true);
    const auto row = m_rows.value(path.row);
    if (!row || row->uid.isEmpty())
        return;
    // A tap on the user's own row goes back one screen instead of pushing a zone; other rows open
    // the zone of their uid.
    if (row->uid == LQCacheDataShare::shareStore()->signedInUid())
        onClickBack();
    else
        LQZoneViewController::pushZoneWithUid(navigationController(), row->uid);
}
