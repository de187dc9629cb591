// One message arriving in an open one-to-one chat whose whole history is on
// the list (10,000 stored messages, and 100 beside it), as the message socket
// brings it: the frame goes to the push filing and is posted under its
// command, the clock moves one 60 Hz frame (the filing's commit, the read
// mark and the list's scroll run when they are due) and the window is drawn
// at 2x (then, untimed, the message leaves the list again, so the list keeps
// its length). The conversation is going on: the last message came a moment
// before, so an arrival comes under its time row. The baseline draws the
// same chat at rest. The ratios: an arriving
// message's frame next to a frame at rest (the aim: at most 1.5), and the
// arriving message in the long chat next to the short one (the aim: the
// cost does not grow with the history). Medians of rounds in which the four
// take turns, half a second each (after the usual warm-up): the filing waits
// for the database queue, which a loaded machine delays at random, and a
// shared machine's load changes within seconds, so a figure and its baseline
// are taken side by side.
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQNotificationCenter.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatDataSourceHelper.h"
#include "LQSingleChatScreenServices.h"
#include "LQSingleChatViewController.h"
#include "LQSocketFrameBuilder.h"
#include "LQSocketMessageDBOperate.h"
#include "LQStorageTables.h"
#include "LQUserInfosModel.h"
#include "NavigationController.h"
#include "ScrollFrame.h"
#include "Settings.h"
#include "Window.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <vector>

namespace
{

const QString kOwnUid = QStringLiteral("100");
constexpr qint64 kFrameMs = 16;
constexpr int kRounds = 7;
constexpr double kRoundSec = 0.5;

bool store(const QString &peer, int count)
{
    const QString texts[] = { QStringLiteral("好的"), QStringLiteral("周末一起看直播吗[微笑]"),
        QStringLiteral("今天的歌唱得真好听，下次还来你的房间听歌，记得提前告诉我时间哦") };
    constexpr int kBatch = 1000;
    for (int start = 0; start < count; start += kBatch) {
        LQSingleChatMessageList models;
        for (int i = start; i < qMin(count, start + kBatch); ++i) {
            auto model = std::make_shared<LQSingleChatMessageModel>();
            model->cid = QStringLiteral("2001");
            model->msgid = QStringLiteral("%1-%2").arg(peer).arg(i);
            model->uid = i % 3 ? peer : kOwnUid;
            // A time row every few messages, as a real chat has.
            model->time = QString::number(1'600'000'000'000LL + qint64(i) * 50'000);
            model->content = texts[i % 3] + QString::number(i);
            model->isread = QStringLiteral("1");
            models << model;
        }
        if (!LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(peer, models))
            return false;
    }
    return true;
}

// The chat screen on a navigation stack in a 375 x 667 window, its whole
// stored history listed and scrolled to the newest message.
struct ChatScreenScene {
    explicit ChatScreenScene(const QString &peer)
        : peer(peer)
    {
        window = std::make_shared<ui::Window>();
        screen = LQSingleChatViewController::singleChatViewControllerForUID(peer);
        nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        window->setRootViewController(nav);
        nav->pushViewController(screen, false);
        platform::RunLoop::main().advance(600);
        LQSingleChatDataSourceHelper &list = *screen->dataSourceHelper();
        list.limits = LQSingleChatDBOperate::selectSingleChatMessageCountWithFid(peer);
        screen->loadMoreData();
        list.limits = LQSingleChatViewController::kPageSize;
        screen->chatTableView()->scrollToBottomAnimate(false, true);
        platform::RunLoop::main().advance(600);
        window->layoutIfNeeded();
        // A conversation going on: the last message came a moment ago (it
        // is taken back, its time row stays), so an arrival brings its
        // message alone, under the same time row.
        const qint64 stored = listedRows();
        arrive();
        settle();
        takeBack(stored + 1);
        settle();
    }
    qint64 listedMessages() const
    {
        const LQSingleChatDataSourceHelper &list = *screen->dataSourceHelper();
        return list.numberOfDataSource() - list.timeCount();
    }
    void draw()
    {
        QPainter painter(&frame);
        painter.scale(2, 2);
        window->render(painter);
    }
    // A text from the peer, as the message socket centre hands it on.
    QString arrive()
    {
        const QString msgid = QStringLiteral("arrived-%1-%2").arg(peer).arg(++arrived);
        const QVariantMap body { { "msgid", msgid },
            { "content", QStringLiteral("刚到的消息%1").arg(arrived) },
            { "userinfo", QVariantMap { { "uid", peer }, { "nickname", "peer" } } } };
        const LQSocketMessagePtr frame
            = LQSocketFrameBuilder::create(2005, peer.toLongLong(), body, 2001);
        LQSocketMessageDBOperate::shared().addSocketMessageWithModel(frame);
        LQNotificationCenter::sendNotificationWithName(
            QString::number(frame->cid), QVariant::fromValue(frame));
        return msgid;
    }
    qint64 listedRows() const { return screen->dataSourceHelper()->numberOfDataSource(); }
    // Takes what an arrival added (its message, and any time row it brought)
    // off the list again, so the list keeps its rows.
    void takeBack(qint64 rowsBefore)
    {
        LQSingleChatDataSourceHelper &list = *screen->dataSourceHelper();
        std::vector<ui::IndexPath> added;
        for (qint64 row = list.numberOfDataSource() - 1; row >= rowsBefore; --row) {
            list.removeModel(list.modelAtIndex(row));
            added.push_back({ 0, int(row) });
        }
        screen->chatTableView()->deleteRows(added, ui::TableView::RowAnimation::None);
    }
    // Lets the last arrival's scroll end, so the chat is at rest again.
    void settle()
    {
        platform::RunLoop::main().advance(600);
        window->layoutIfNeeded();
    }

    QString peer;
    int arrived = 0;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<LQSingleChatViewController> screen;
    QImage frame { 750, 1334, QImage::Format_ARGB32_Premultiplied };
};

ChatScreenScene &scene(const QString &peer)
{
    // Never destroyed: views must not outlive the application object.
    static auto *scenes = new std::map<QString, std::unique_ptr<ChatScreenScene>>;
    auto &made = (*scenes)[peer];
    if (!made)
        made = std::make_unique<ChatScreenScene>(peer);
    return *made;
}

void atRest(benchmark::State &state, const QString &peer)
{
    ChatScreenScene &chat = scene(peer);
    chat.settle();
    for (auto _ : state)
        chat.draw();
    state.counters["listed"] = double(chat.listedMessages());
    bench::reportBudgetShare(state);
}

void arrivingMessage(benchmark::State &state, const QString &peer)
{
    ChatScreenScene &chat = scene(peer);
    const qint64 rows = chat.listedRows();
    for (auto _ : state) {
        const QString msgid = chat.arrive();
        platform::RunLoop::main().advance(kFrameMs);
        QCoreApplication::processEvents(); // the database queue's answers
        chat.draw();
        state.PauseTiming();
        if (chat.screen->dataSourceHelper()->indexForMsgid(msgid) < rows) {
            state.SkipWithError("the arrival is not the newest row");
            break;
        }
        chat.takeBack(rows);
        state.ResumeTiming();
    }
    state.counters["listed"] = double(chat.listedMessages());
    bench::reportBudgetShare(state);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString longPeer = QStringLiteral("20001");
    const QString shortPeer = QStringLiteral("20002");
    return bench::runOffscreen(argc, argv,
        { { .label = "a message arriving in a chat of 10,000 listed messages / the chat at rest",
              .measured = "^BM_ChatArrivingMessage/10000/",
              .baseline = "^BM_ChatAtRest/10000/",
              .target = bench::atMost(1.5) },
            { .label = "a message arriving in a chat of 10,000 listed messages / of 100",
                .measured = "^BM_ChatArrivingMessage/10000/",
                .baseline = "^BM_ChatArrivingMessage/100/",
                .target = bench::atMost(1.5) },
            { .label = "a message arriving in a chat of 100 listed messages / the chat at rest",
                .measured = "^BM_ChatArrivingMessage/100/",
                .baseline = "^BM_ChatAtRest/100/",
                .target = bench::atMost(1.5) } },
        [&] {
            platform::Settings::shared().set("data-dir", dir.path());
            LQStorageTables::registerTables(LQDBTableCatalog::shared());
            auto user = std::make_shared<LQUserInfosModel>();
            user->uid = kOwnUid;
            LQCacheDataShare::shareStore()->setUserDetailInfo(user);
            LQCacheDataShare::shareStore()->userVerifyInfo()->uid = kOwnUid;
            if (!LQDBCreateTable::createBatabaseTables() || !store(longPeer, 10'000)
                || !store(shortPeer, 100)) {
                std::fprintf(stderr, "cannot store the bench conversations\n");
                std::exit(1);
            }
            // The screen asks the service nothing here.
            LQSingleChatScreenServices::shared() = {};
            using Run = void (*)(benchmark::State &, const QString &);
            const std::pair<const char *, Run> kinds[]
                = { { "BM_ChatAtRest", atRest }, { "BM_ChatArrivingMessage", arrivingMessage } };
            for (int round = 0; round < kRounds; ++round) {
                for (const auto &[peer, name] :
                    { std::pair { longPeer, "10000" }, std::pair { shortPeer, "100" } }) {
                    for (const auto &[kind, run] : kinds) {
                        benchmark::RegisterBenchmark(
                            QStringLiteral("%1/%2").arg(kind, name).toStdString().c_str(), run,
                            peer)
                            ->Unit(benchmark::kMicrosecond)
                            ->MinTime(kRoundSec);
                    }
                }
            }
        });
}
