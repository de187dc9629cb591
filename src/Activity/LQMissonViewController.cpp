/*
 * Shows the tasks in a table and carries out the claim behind a row's button. A load replaces the
 * kinds in m_sections and reloads the table, whose callbacks read from there. A tap runs from the
 * cell's clickBlock to claim, which picks the share or the prize road and takes a ticket for the
 * task id; the road's callbacks give it back. Callbacks that touch the screen go through m_guard,
 * while those that must finish without it hold only weak or copied state.
 */
#include "LQMissonViewController.h"

#include "Button.h"
#include "Font.h"
#include "LQGetCoinTableViewCell.h"
#include "LQLoginCacheOperate.h"
#include "LQMissionStyle.h"
#include "LQSocialShareHelper.h"
#include "LQZoneCacheOperate.h"
#include "Label.h"
#include "Log.h"
#include "Screen.h"
#include "TableView.h"

namespace
{

constexpr qreal kNavigationBarHeight = 64;
constexpr qreal kHeaderTitleX = 14;
constexpr qreal kHeaderTitleFontSize = 15;
const QColor kHeaderBackground(0xF4, 0xF4, 0xF4);
constexpr quint32 kFromServer = 3;
// The share's source: a task of the mission hall.
constexpr int kMissionShareSource = 1;

// Handed to the mission helper as a plain function: it takes what it needs from its arguments, so
// it can run after the screen has gone.
void shareTask(int platform, const LQShareTaskModel &task, const QImage &image,
    LQMissionHttpHelper::Done shared, LQMissionHttpHelper::Done failed)
{
    // The service's title, text and link go out as given.
    LQSocialShareHelper::shareWithSocialPlatform(platform, task.title, task.content, image,
        task.url, kMissionShareSource, QString(), std::move(shared), std::move(failed));
}

void logListFailure(const QString &msg, int)
{
    LQLog(QStringLiteral("请求任务列表失败：%1").arg(msg));
}

} // namespace

LQMissonViewController::LQMissonViewController() = default;

LQMissonViewController::~LQMissonViewController()
{
    // Ended before the members are destroyed, since the callbacks tied to the guard use this.
    m_guard.end();
}

void LQMissonViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    // Asked for before the table exists. If the answer comes first, showKinds stores the kinds and
    // skips the reload, and the table finds them in m_sections.
    loadMissions();
    setTitle(QStringLiteral("任务大厅"));
    enableNavigationBackWithPopFunction(BackPop, true);
    setupTable();
}

void LQMissonViewController::setupTable()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    // The bar's 64 pt come off the height and not the origin, so the screen's view is expected to
    // begin below the bar: an 812 pt screen gives a 748 pt table.
    m_tableView = std::make_shared<ui::TableView>(
        QRectF(0, 0, screen.width(), screen.height() - kNavigationBarHeight),
        ui::TableView::Style::Plain);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerClass(LQGetCoinTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<LQGetCoinTableViewCell>(id); });
    view()->addSubview(m_tableView);
}

void LQMissonViewController::loadMissions()
{
    // Only the success side touches members and needs the guard. A failed load is logged and
    // leaves the kinds already shown in place.
    LQMissionHttpHelper::getMissionInfosSuccess(
        m_guard.bind([this](const LQMissionHttpHelper::Kinds &kinds, int) { showKinds(kinds); }),
        logListFailure);
}

void LQMissonViewController::showKinds(const LQMissionHttpHelper::Kinds &kinds)
{
    m_sections.setKinds(kinds);
    if (m_tableView)
        m_tableView->reloadData();
}

void LQMissonViewController::reloadUserDetails()
{
    LQLoginCacheOperate::refreshUserInfos();
    // Both callbacks are empty because nothing here waits for the answer.
    LQZoneCacheOperate::getMyZoneInfosWithType(kFromServer, {}, {});
}

void LQMissonViewController::claim(int tid, const std::shared_ptr<ui::Button> &button)
{
    // The button's selected state is the row's claimed look, set in cellForRowAtIndexPath, so a
    // claimed or not claimable row ends here without a request.
    const LQMissionSections::Road road = LQMissionSections::claimRoad(tid, button->isSelected());
    if (road == LQMissionSections::Road::None)
        return;
    // An empty ticket means a claim for this id is still out. The key is the task id and not the
    // button, because a reload can give the button to another row.
    const LQInFlight::Ticket claiming = m_claims.take(QString::number(tid));
    if (!claiming)
        return;
    if (road == LQMissionSections::Road::Share)
        takeShareRoad(tid, button, claiming);
    else
        takePrizeRoad(tid, button, claiming);
}

void LQMissonViewController::takeShareRoad(
    int tid, const std::shared_ptr<ui::Button> &button, const LQInFlight::Ticket &claiming)
{
    // The road runs to its end when the hall has gone; only the button's
    // mark needs the row. A road that fails on the way drops its callbacks,
    // and the ticket with them.
    LQMissionHttpHelper::getPressedMissionInfosWith_tid(
        QString::number(tid), ui::Image::named(kShareImage).bitmap(), shareTask,
        [claiming, row = std::weak_ptr<ui::Button>(button)](const auto &, int) {
            claiming.done();
            // This road starts no list load of its own, so the mark on the button is what shows
            // the claim in the table.
            if (const auto claimed = row.lock())
                claimed->setSelected(true);
            reloadUserDetails();
        },
        [claiming](const QString &, int) { claiming.done(); });
}

void LQMissonViewController::takePrizeRoad(
    int tid, const std::shared_ptr<ui::Button> &button, const LQInFlight::Ticket &claiming)
{
    // A token instead of a bound callback: only showKinds needs the hall, while the ticket and the
    // user's details must be dealt with even when it has gone.
    const auto alive = m_guard.token();
    LQMissionHttpHelper::getPrizeWith_tid(
        tid,
        [this, alive, claiming, row = std::weak_ptr<ui::Button>(button)] {
            claiming.done();
            // Marked without waiting for the new list, so a tap in between finds the button
            // selected and claimRoad answers None.
            if (const auto claimed = row.lock())
                claimed->setSelected(true);
            LQMissionHttpHelper::getMissionInfosSuccess(
                [this, alive](const LQMissionHttpHelper::Kinds &kinds, int) {
                    if (alive)
                        showKinds(kinds);
                    // Outside the alive check on purpose: the reward changed the user's details
                    // whether or not the hall is still open.
                    reloadUserDetails();
                },
                logListFailure);
        },
        [claiming](const QString &, int) {
            claiming.done();
            LQLog(QStringLiteral("新手任务奖励领取失败"));
        });
}

int LQMissonViewController::numberOfSectionsInTableView(ui::TableView &)
{
    return m_sections.numberOfSections();
}

int LQMissonViewController::numberOfRowsInSection(ui::TableView &, int section)
{
    return m_sections.numberOfRows(section);
}

ui::TableViewCell::Ptr LQMissonViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // The cast is unchecked and relies on setupTable registering this cell class under the same
    // reuse id.
    auto cell = std::static_pointer_cast<LQGetCoinTableViewCell>(
        table.dequeueReusableCell(LQGetCoinTableViewCell::kReuseId, path));
    cell->setBackgroundColor(Qt::white);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    const std::shared_ptr<ui::Button> &button = cell->getCoinBtn();
    button->setImage(ui::Image::named(LQMissionStyle::kClaimedPicture), ui::Control::Selected);
    button->setSelected(true);
    cell->setTaskModel(m_sections.task(path.section, path.row));
    // All four values are applied on each pass, defaults included, because a reused cell still
    // carries those of its former row.
    const LQMissionSections::RowLook look = m_sections.lookAt(path.section, path.row);
    button->setSelected(look.claimed);
    cell->taskIcon()->setHidden(!look.iconShown);
    cell->setEdgeToSupview(look.edge);
    cell->setSeparatorX(look.separatorX);
    // The task id comes from the cell at the tap and no index path is kept, so a changed order of
    // rows cannot direct the claim to another task.
    cell->clickBlock = m_guard.bind([this, row = std::weak_ptr<ui::Button>(button)](int tid) {
        if (const auto claimed = row.lock())
            claim(tid, claimed);
    });
    return cell;
}

qreal LQMissonViewController::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return kRowHeight;
}

qreal LQMissonViewController::heightForHeaderInSection(ui::TableView &, int)
{
    // The same constant caps the inset in topInsetForOffset. The two must agree, or a taller
    // header would stay partly pinned at the top.
    return LQMissionSections::kHeaderHeight;
}

ui::View::Ptr LQMissonViewController::viewForHeaderInSection(ui::TableView &, int section)
{
    const qreal width = ui::Screen::main().bounds().width();
    const qreal height = LQMissionSections::kHeaderHeight;
    auto header = std::make_shared<ui::View>(QRectF(0, 0, width, height));
    header->setBackgroundColor(kHeaderBackground);
    auto line
        = std::make_shared<ui::View>(QRectF(0, height, width, LQMissionStyle::kSeparatorHeight));
    line->setBackgroundColor(LQMissionStyle::kSeparator);
    auto title = std::make_shared<ui::Label>(
        QRectF(kHeaderTitleX, 0, width - kHeaderTitleX, height - LQMissionStyle::kSeparatorHeight));
    title->setTextColor(LQMissionStyle::kSecondaryText);
    title->setFont(ui::Font::system(kHeaderTitleFontSize));
    title->setText(m_sections.kindInSection(section).taskType);
    header->addSubview(line);
    header->addSubview(title);
    return header;
}

void LQMissonViewController::scrollViewDidScroll(ui::ScrollView &scrollView)
{
    // A plain table pins its section headers at the inset's edge; the negative inset moves that
    // edge above the visible area.
    if (const auto top = LQMissionSections::topInsetForOffset(scrollView.contentOffset().y()))
        scrollView.setContentInset({ *top, 0, 0, 0 });
}
