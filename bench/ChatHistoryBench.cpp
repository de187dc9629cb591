// Opening a conversation: the list asks for its newest page and has every row
// of it placed and measured (heights cached, texts laid out), from a table of
// 10,000 stored messages, beside the same on a table of 12; and the chat
// screen itself opened on each until its last page is drawn (heights from the
// list's cache, never measured while drawing). The ratio shows
// whether opening grows with the history (the aim: it does not); a third line
// compares one chat of 12 with the same chat grown to 10,000, each in a file
// of its own user. Medians of
// five runs: the list waits for the database queue, which a loaded machine
// delays at random.
#include "KeptFrame.h"
#include "LQCacheDataShare.h"
#include "LQChatTextCell.h"
#include "LQChatTextLayoutCache.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQSingleChatDataSourceHelper.h"
#include "LQSingleChatScreenServices.h"
#include "LQSingleChatViewController.h"
#include "LQStorageTables.h"
#include "LQUserInfosModel.h"
#include "Screen.h"
#include "ScrollFrame.h"
#include "Settings.h"

#include <QTemporaryDir>

#include <cstdio>
#include <tuple>

namespace
{

constexpr int kPage = 12;
const QString kLongPeer = QStringLiteral("20001");
const QString kShortPeer = QStringLiteral("20002");
// The user whose file holds both chats, and two users whose files hold one
// chat each: of 12 messages, and the same chat grown to 10,000 (what one user
// sees as the file grows, with no other chat's rows beside it).
const QString kBothUser = QStringLiteral("100");
const QString kSmallFileUser = QStringLiteral("101");
const QString kGrownFileUser = QStringLiteral("102");

// Opens the user's file (idempotent), as the sign-in does.
bool useFileOf(const QString &uid)
{
    static QString current;
    if (current == uid)
        return true;
    auto user = std::make_shared<LQUserInfosModel>();
    user->uid = uid;
    LQCacheDataShare::shareStore()->setUserDetailInfo(user);
    LQCacheDataShare::shareStore()->userVerifyInfo()->uid = uid;
    if (!LQDBCreateTable::createBatabaseTables())
        return false;
    current = uid;
    return true;
}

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
            model->uid = i % 3 ? peer : LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
            // A time row every few messages, as a real chat has.
            model->time = QString::number(1'600'000'000'000LL + qint64(i) * 50'000);
            model->content = texts[i % 3];
            model->isread = QStringLiteral("1");
            models << model;
        }
        if (!LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(peer, models))
            return false;
    }
    return true;
}

void openConversation(benchmark::State &state, const QString &user, const QString &peer)
{
    if (!useFileOf(user)) {
        state.SkipWithError("cannot open the user's file");
        return;
    }
    bench::KeptFrame picture(1);
    for (auto _ : state) {
        state.PauseTiming();
        LQChatTextLayoutCache::shared().clear();
        state.ResumeTiming();
        auto list = std::make_shared<LQSingleChatDataSourceHelper>();
        list->uid = peer;
        list->limits = kPage;
        list->heightBlock = [](const LQSingleChatMessageModel &model) {
            return model.cid == LQSingleChatDataSourceHelper::kTimeRowCid
                ? 30.0
                : LQChatTextCell::sizeForMessage(model.content,
                    model.uid == LQCacheDataShare::shareStore()->userVerifyInfo()->uid ? 1 : 0)
                      .height();
        };
        list->getHistoryMessage();
        if (list->numberOfDataSource() - list->timeCount() != kPage) {
            state.SkipWithError("the newest page did not come");
            break;
        }
        benchmark::DoNotOptimize(
            list->heightForCellAtIndexPath({ 0, int(list->numberOfDataSource() - 1) }));
    }
}

void openChatScreen(benchmark::State &state, const QString &peer)
{
    if (!useFileOf(kBothUser)) {
        state.SkipWithError("cannot open the user's file");
        return;
    }
    bench::KeptFrame picture(1);
    for (auto _ : state) {
        state.PauseTiming();
        LQChatTextLayoutCache::shared().clear();
        state.ResumeTiming();
        auto screen = LQSingleChatViewController::singleChatViewControllerForUID(peer);
        screen->view()->setFrame(ui::Screen::main().bounds());
        screen->view()->layoutIfNeeded();
        const QImage &drawn = picture.draw(*screen->view());
        if (screen->dataSourceHelper()->numberOfDataSource()
                - screen->dataSourceHelper()->timeCount()
            != kPage) {
            state.SkipWithError("the newest page did not come");
            break;
        }
        benchmark::DoNotOptimize(drawn.constBits());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    return bench::runOffscreen(argc, argv,
        { { .label = "open a chat of 10,000 stored messages / of 12",
              .measured = "^BM_OpenConversation/10000/",
              .baseline = "^BM_OpenConversation/12/",
              .target = bench::atMost(1.2) },
            { .label = "open the chat screen on 10,000 stored messages / on 12",
                .measured = "^BM_OpenChatScreen/10000/",
                .baseline = "^BM_OpenChatScreen/12/",
                .target = bench::atMost(1.2) },
            // The two above share one file, so their baseline pays for the big
            // table too; this is what one user sees as the file grows.
            { .label = "open a chat grown to 10,000 messages in its user's file / the same chat "
                       "of 12 in its user's file",
                .measured = "^BM_OpenConversationOwnFile/10000/",
                .baseline = "^BM_OpenConversationOwnFile/12/",
                .target = bench::atMost(1.2) } },
        [&dir] {
            platform::Settings::shared().set("data-dir", dir.path());
            LQStorageTables::registerTables(LQDBTableCatalog::shared());
            if (!useFileOf(kSmallFileUser) || !store(kShortPeer, kPage)
                || !useFileOf(kGrownFileUser) || !store(kShortPeer, 10'000) || !useFileOf(kBothUser)
                || !store(kLongPeer, 10'000) || !store(kShortPeer, kPage)) {
                std::fprintf(stderr, "cannot store the bench conversations\n");
                std::exit(1);
            }
            // The screen asks the service nothing here.
            LQSingleChatScreenServices::shared() = {};
            benchmark::RegisterBenchmark("BM_OpenChatScreen/10000", openChatScreen, kLongPeer)
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(5);
            benchmark::RegisterBenchmark("BM_OpenChatScreen/12", openChatScreen, kShortPeer)
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(5);
            const std::tuple<const char *, QString, QString> conversations[] = {
                { "BM_OpenConversation/10000", kBothUser, kLongPeer },
                { "BM_OpenConversation/12", kBothUser, kShortPeer },
                { "BM_OpenConversationOwnFile/10000", kGrownFileUser, kShortPeer },
                { "BM_OpenConversationOwnFile/12", kSmallFileUser, kShortPeer },
            };
            for (const auto &[name, user, peer] : conversations)
                benchmark::RegisterBenchmark(name, openConversation, user, peer)
                    ->Unit(benchmark::kMicrosecond)
                    ->Repetitions(5);
        });
}
