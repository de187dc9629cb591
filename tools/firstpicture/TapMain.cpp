// lq-tapfirstpicture API_BASE ROOM UID TOKEN: a signed-in client taps a room
// (the entry without a stream address: the room-enter request, the room
// socket, the player) and exits 0 once the live screen shows the stream's
// first picture; 1 when none shows within ten seconds, 2 on wrong arguments.
// Each run is a fresh process, as each run of the ffmpeg command line it is
// measured against is.
#include "LQBaseViewController.h"
#include "LQCacheDataShare.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQPlayStreamView.h"
#include "LQPluggedParts.h"
#include "LQSocketSession.h"
#include "LQUserInfosModel.h"
#include "NavigationController.h"
#include "Settings.h"
#include "StreamPlayer.h"
#include "Window.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace
{

constexpr int kGiveUpMs = 10000;
constexpr int kLookEveryMs = 2;

bool firstPictureShown()
{
    const auto &live = LQLiveHelper::getInstance();
    if (!live.liveVC)
        return false;
    const auto &view = live.liveVC->playView;
    return view && view->player() && !view->player()->view()->image().isNull();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: lq-tapfirstpicture API_BASE ROOM UID TOKEN\n");
        return 2;
    }
    const QString &uid = args[3];
    const QString &token = args[4];
    QTemporaryDir dataDir;
    auto &settings = platform::Settings::shared();
    settings.set("data-dir", dataDir.path());
    settings.set("api-base", args[1]);
    auto *store = LQCacheDataShare::shareStore();
    store->setUserVerifyInfo(LQUserVerifyModel::initWithUUID("u", "s", {}, uid, token));
    store->userDetailInfo()->uid = uid;
    LQSocketSession::setProvider([uid, token] {
        return LQSocketCredentials { uid, token, "DEVICE", "" };
    });

    auto window = std::make_shared<ui::Window>();
    auto root
        = std::make_shared<ui::NavigationController>(std::make_shared<LQBaseViewController>());
    window->makeKeyAndVisible();
    window->setRootViewController(root);
    // The room as the client builds it: its activity corner and family panel too.
    LQPluggedParts::installLiveRoomParts();
    LQLiveHelper::setPresenter([&root] { return root.get(); });
    LQLiveHelper::initHelper();

    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [] {
        if (firstPictureShown())
            QCoreApplication::exit(0);
    });
    look.start(kLookEveryMs);
    QTimer::singleShot(kGiveUpMs, [] {
        std::fprintf(stderr, "lq-tapfirstpicture: no picture\n");
        QCoreApplication::exit(1);
    });
    LQLiveHelper::startPlayLiveWithRoomId(args[2], {}, {});
    const int result = app.exec();
    LQLiveHelper::resetInstance();
    window->setRootViewController(nullptr);
    return result;
}
