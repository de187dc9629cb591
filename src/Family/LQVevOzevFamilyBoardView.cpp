/*
 * Fills a two-section table and its stretching head from one ranked list, which comes either from
 * stored text or from a board request. Both sources end in analysisDataWithDataDict, which hands
 * the entry of rank 1 to the head and keeps the rest in m_dataSource for the table callbacks. The
 * head holds the chosen week: its buttons lead to weekChosen, and requestData and loadLocalData
 * ask it for the current type. Taps on the head and on rows both end in familyClickHandler.
 * Request callbacks carry a token of m_guard, since they can run after the view is gone.
 */
#include "LQVevOzevFamilyBoardView.h"

#include "LQFamilyStyle.h"
#include "LQVevOzevBoardFamilyCell.h"
#include "LQVevOzevFamilyHeadView.h"

#include "Conversions.h"
#include "LQBoardHttpHelper.h"
#include "LQEmptyView.h"
#include "LQReplyRows.h"
#include "LQVevOzevDBOperate.h"
#include "Label.h"
#include "Log.h"
#include "RunLoop.h"
#include "Screen.h"

namespace
{
// 24 * 60 * 60 * 1000 milliseconds, in 64 bits like the epoch values it is taken from.
constexpr qint64 kBoardDayMs = 86'400'000LL;
constexpr qreal kBoardHairline = 0.5;
constexpr qreal kBoardEmptyTop = 300;
constexpr qreal kBoardEmptyHeight = 200;
} // namespace

LQVevOzevFamilyBoardView::LQVevOzevFamilyBoardView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::white);
    // The order matters: setupHead inserts into the table made here, and requestData asks the head
    // for its week.
    setupTable();
    setupHead();
    requestData();
}

LQVevOzevFamilyBoardView::~LQVevOzevFamilyBoardView()
{
    // Ended first, so that a late reply finds its token dead. The table holds plain pointers to
    // this view and is shared, so both are taken back in case it outlives the view.
    m_guard.end();
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

QString LQVevOzevFamilyBoardView::weekTextForType(int type, qint64 epochMs)
{
    // At noon on the 20th, type 0 gives the week that holds noon on the 19th and type 1 that of
    // noon on the 12th, so the two are exactly seven days apart.
    return LQBoardHttpHelper::weekText(epochMs - (type == 1 ? 8 : 1) * kBoardDayMs);
}

void LQVevOzevFamilyBoardView::setupTable()
{
    m_tableView = std::make_shared<ui::TableView>(bounds(), ui::TableView::Style::Plain);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->registerClass<LQVevOzevBoardFamilyCell>(
        QString::fromLatin1(LQVevOzevBoardFamilyCell::kReuseId));
    // A clear header lets the head below it show and take its touches.
    auto clearHead = std::make_shared<ui::View>(
        QRectF(0, 0, ui::Screen::main().bounds().width(), LQFamilyStyle::kHeaderHeight));
    clearHead->setUserInteractionEnabled(false);
    m_tableView->setTableHeaderView(clearHead);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    addSubview(m_tableView);
}

void LQVevOzevFamilyBoardView::setupHead()
{
    m_headView = std::make_shared<LQVevOzevFamilyHeadView>(
        QRectF(0, 0, ui::Screen::main().bounds().width(), LQFamilyStyle::kHeaderHeight));
    m_headView->subTypeClickHandler = m_guard.bind([this](int) { weekChosen(); });
    m_headView->familyViewClickHandler
        = m_guard.bind([this](const QString &fid, const QString &fname) {
              // Looked up at the tap, so the owner may set the handler after construction.
              if (familyClickHandler)
                  familyClickHandler(fid, fname);
          });
    m_tableView->insertSubview(m_headView, 0);
}

void LQVevOzevFamilyBoardView::reloadData()
{
    // Unlike weekChosen this does not empty the list first: the rows stay until new data replaces
    // them.
    m_tableView->setContentOffset({ 0, 0 });
    requestData();
}

void LQVevOzevFamilyBoardView::clearRows()
{
    // The texts are keyed by the address of a model, so both must go together. A new model could
    // otherwise land on a freed address and pick up another family's texts.
    m_dataSource.clear();
    m_rowTexts.clear();
}

void LQVevOzevFamilyBoardView::weekChosen()
{
    // The head has switched its type before it calls here, so the request below is for the new
    // week. The reload comes first, to take the other week's rows off the screen while the reply
    // is awaited.
    clearRows();
    m_tableView->reloadData();
    requestData();
}

void LQVevOzevFamilyBoardView::requestData()
{
    // Stored rows go in before the request starts, so the fresher reply replaces them and not the
    // reverse.
    loadLocalData();
    const int type = m_headView->currentType();
    if (type != LQVevOzevFamilyHeadView::ThisWeek && type != LQVevOzevFamilyHeadView::LastWeek)
        return;
    // The token and the type are copied into the callbacks. The type stays that of the moment of
    // asking, whatever the head shows later.
    const auto alive = m_guard.token();
    LQBoardHttpHelper::requestFamilyBoardWithWeekCount(
        weekTextForType(type, platform::RunLoop::main().epochMs()),
        [this, alive, type](const QVariantMap &reply, int) {
            // This week's reply is stored even when nobody shows it any more.
            if (type == LQVevOzevFamilyHeadView::ThisWeek) {
                const QString text
                    = Conversions::converToString(LQReplyRows::shownReply(reply, "ranklist"));
                // An empty text is not written, which keeps the earlier stored copy.
                if (!text.isEmpty())
                    LQVevOzevDBOperate::writeBoardJSONString(text, kThisWeekBoardName);
            }
            // The token is tested before m_headView is touched, as that read goes through this. If
            // last week is tapped while this week's request runs, type is 0 and currentType() is
            // 1, so the reply is stored but not displayed.
            if (alive && m_headView->currentType() == type)
                analysisDataWithDataDict(reply);
        },
        [this, alive](const QString &msg, int code) {
            if (alive)
                dealWithErrorMsg(msg, code);
        });
}

void LQVevOzevFamilyBoardView::loadLocalData()
{
    if (m_headView->currentType() != LQVevOzevFamilyHeadView::ThisWeek)
        return;
    QString stored = LQVevOzevDBOperate::selectBoardJSONStringWithBoardName(kThisWeekBoardName);
    // With nothing stored, the view stays as it is until the reply comes.
    if (stored.isEmpty())
        return;
    analysisDataWithDataDict(LQReplyRows::shownReplyOfText(std::move(stored), "ranklist"));
}

void LQVevOzevFamilyBoardView::analysisDataWithDataDict(const std::optional<QVariantMap> &dict)
{
    if (!dict)
        return showEmptyView(true);
    const QVariantList ranklist = LQReplyRows::shown(dict->value("ranklist"));
    clearRows();
    m_headView->clearHeadView();
    // Judged by the whole list and not by the rows: a board with just its first family has no
    // rows, yet is not empty.
    showEmptyView(ranklist.isEmpty());
    for (const QVariant &entry : ranklist) {
        auto family = LQBaseModel::initWithJsonDict<LQBoardModel>(entry);
        // A rank that is no number reads as 0 and becomes a row. Ranks 1, 2, 3 put the first in
        // the head and the others at rows 0 and 1, so a row's index is not its rank. Of two
        // entries with rank 1 the later one would take the head.
        if (family->rank.toInt() == 1)
            m_headView->setupHeadViewWithLogo(family->logo, family->fname, family->mname,
                family->level, family->lev, family->comrank, family->fid);
        else
            m_dataSource.append(family);
    }
    m_tableView->reloadData();
}

void LQVevOzevFamilyBoardView::dealWithErrorMsg(const QString &msg, int)
{
    // The failure is just logged; rows already on screen, such as the stored ones, stay.
    LQLog(QStringLiteral("请求家族榜单数据出错：%1").arg(msg));
}

void LQVevOzevFamilyBoardView::showEmptyView(bool shown)
{
    if (!shown) {
        if (m_emptyView)
            m_emptyView->removeFromSuperview();
        // Dropped as well as removed, so emptyView() gives null while no empty view is shown.
        m_emptyView.reset();
        return;
    }
    if (!m_emptyView) {
        m_emptyView = std::make_shared<LQEmptyView>(
            QRectF(0, kBoardEmptyTop, ui::Screen::main().bounds().width(), kBoardEmptyHeight));
        m_emptyView->setBackgroundColor(Qt::transparent);
        m_emptyView->contentLabel->setText(QStringLiteral("暂无家族榜单"));
    }
    // Added to this view and not to the table, so it does not scroll with the list.
    addSubview(m_emptyView);
}

void LQVevOzevFamilyBoardView::layoutSubviews()
{
    m_tableView->setFrame(bounds());
}

int LQVevOzevFamilyBoardView::numberOfRowsInSection(ui::TableView &, int section)
{
    // Section 0 has no rows; it exists for its header, the visible line above the list.
    return section == 1 ? int(m_dataSource.size()) : 0;
}

ui::TableViewCell::Ptr LQVevOzevFamilyBoardView::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell
        = table.dequeueReusableCell(QString::fromLatin1(LQVevOzevBoardFamilyCell::kReuseId), path);
    // A row past the end gets the dequeued cell without new content, so a stale index cannot read
    // outside the list.
    if (path.row < m_dataSource.size()) {
        const LQBoardModel &family = *m_dataSource.at(path.row);
        // The cast holds because setupTable registered this class under the same reuse id.
        static_cast<LQVevOzevBoardFamilyCell &>(*cell).setupCellWithRank(family.rank, family.logo,
            family.fname, family.mname, family.lev, family.level, family.comrank, textsFor(family));
    }
    return cell;
}

std::shared_ptr<LQVevOzevBoardFamilyCell::Texts> LQVevOzevFamilyBoardView::textsFor(
    const LQBoardModel &family)
{
    // The lookup adds a null entry for a new family, and the reference lets the line below fill it
    // in place. Addresses work as keys because the list holds shared pointers: growing it does not
    // move the models.
    std::shared_ptr<LQVevOzevBoardFamilyCell::Texts> &texts = m_rowTexts[&family];
    if (!texts)
        texts = std::make_shared<LQVevOzevBoardFamilyCell::Texts>();
    return texts;
}

qreal LQVevOzevFamilyBoardView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQFamilyStyle::kRowHeight;
}

qreal LQVevOzevFamilyBoardView::heightForHeaderInSection(ui::TableView &, int)
{
    return kBoardHairline;
}

ui::View::Ptr LQVevOzevFamilyBoardView::viewForHeaderInSection(ui::TableView &table, int section)
{
    auto line = std::make_shared<ui::View>(QRectF(0, 0, table.bounds().width(), kBoardHairline));
    line->setBackgroundColor(section == 0 ? LQFamilyStyle::kHairline : QColor(Qt::transparent));
    return line;
}

void LQVevOzevFamilyBoardView::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // Done before the handler runs, so no highlight is left if that opens another page.
    table.deselectRowAtIndexPath(path, false);
    if (path.row < m_dataSource.size() && familyClickHandler) {
        const LQBoardModel &family = *m_dataSource.at(path.row);
        familyClickHandler(family.fid, family.fname);
    }
}

void LQVevOzevFamilyBoardView::scrollViewDidScroll(ui::ScrollView &scrollView)
{
    LQFamilyStyle::stretchHeader(*m_headView, scrollView.contentOffset().y());
}
