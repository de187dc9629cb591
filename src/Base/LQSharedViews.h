#pragma once

#include <QRectF>
#include <QVariant>

#include <functional>
#include <memory>

namespace ui
{
class View;
}

// Views one feature shows inside another's screen, made by the folder that
// owns them. App fills the makers at start-up; a host calls the static
// operations, and one whose maker is missing writes a log line naming the
// view and gets nothing (it shows nothing there). Tests fill what they need
// and reset() afterwards.
struct LQSharedViews {
    // The recommended anchors' grid with its follow button over an empty
    // followed list; followed runs after a follow went through.
    std::function<std::shared_ptr<ui::View>(
        const QRectF &frame, const QVariant &anchors, std::function<void()> followed)>
        recommendedHosts;
    // The friends page (the friend groups) of the messages tab. The host's
    // "a screen is on its way" flag keeps a second tap from pushing another.
    struct FriendsPageHost {
        std::function<bool()> isPushedToOtherVC;
        std::function<void(bool)> setIsPushedToOtherVC;
    };
    std::function<std::shared_ptr<ui::View>(const QRectF &frame, FriendsPageHost host)> friendsPage;

    static LQSharedViews &shared();
    static void reset();

    static std::shared_ptr<ui::View> makeRecommendedHosts(
        const QRectF &frame, const QVariant &anchors, std::function<void()> followed);
    static std::shared_ptr<ui::View> makeFriendsPage(const QRectF &frame, FriendsPageHost host);
};
