#pragma once

#include "LQStreamModel.h"

#include <functional>
#include <memory>

namespace ui
{
class NavigationController;
class ViewController;
} // namespace ui
class LQLiveMainViewController;
class LQLiveRoomParts;

// The one way into the live room: watching a public or a private family
// room, broadcasting a public or a private family live. It owns the one live
// screen, wrapped in its own navigation controller, and presents it over the
// screen the user is on (the presenter the app installs).
class LQLiveHelper
{
public:
    using Presenter = std::function<ui::ViewController *()>;

    static LQLiveHelper &getInstance();
    // Tests: a fresh helper (the live screen goes with it).
    static void resetInstance();
    // Where the live screen is presented from; none: nothing is presented.
    static void setPresenter(Presenter presenter);

    // Makes the live screen and its navigation controller once (after sign-in).
    static void initHelper();
    static void startPlayLiveWithRoomId(
        const QString &roomId, const QString &imageUrl, const QString &liveStreamUrl);
    static void startPlayPrivateLiveWithRoomId(
        const QString &roomId, const QString &imageUrl, const QString &roomKey);
    static void startPushLive();
    static void startPrivateLiveWithFid(const QString &fid, const QString &title);

    bool isPlayVCPresented = false;
    qint64 type = 0; // 0 public, 1 private family live ("livingType")
    QString title;
    std::shared_ptr<LQStreamModel> streamModel = std::make_shared<LQStreamModel>();
    std::shared_ptr<ui::NavigationController> navLive;
    std::shared_ptr<LQLiveMainViewController> liveVC;
    // The views on the live screen (overlay, user card, end views).
    std::shared_ptr<LQLiveRoomParts> roomParts;

private:
    ui::ViewController *presenter() const;
    // Presents the live screen; false when there was nobody to present it or
    // the presenter already shows a screen.
    bool present(std::function<void()> completion);
    void beginWatch(qint64 liveType);
    void beginBroadcast(qint64 liveType);
    // A broadcast whose screen could not be presented ends at once.
    void notPresented();

    Presenter m_presenter;
};
