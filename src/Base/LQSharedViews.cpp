/*
 * Routes each static make operation to the maker function stored in one process-wide record, so a
 * host gets a view without including the code that builds it.
 */
#include "LQSharedViews.h"

#include "Log.h"
#include "View.h"

namespace
{

template <typename Maker, typename... Args>
std::shared_ptr<ui::View> make(const Maker &maker, const char *view, Args &&...args)
{
    if (maker)
        return maker(std::forward<Args>(args)...);
    LQLog(QStringLiteral("--->尚未接入: %1").arg(QLatin1String(view)));
    return nullptr;
}

} // namespace

LQSharedViews &LQSharedViews::shared()
{
    static LQSharedViews views;
    return views;
}

void LQSharedViews::reset()
{
    // Assigning a fresh value empties both makers in place, so references already taken from
    // shared() stay valid.
    shared() = {};
}

std::shared_ptr<ui::View> LQSharedViews::makeRecommendedHosts(
    const QRectF &frame, const QVariant &anchors, std::function<void()> followed)
{
    return make(
        shared().recommendedHosts, "recommended anchors", frame, anchors, std::move(followed));
}

std::shared_ptr<ui::View> LQSharedViews::makeFriendsPage(const QRectF &frame, FriendsPageHost host)
{
    return make(shared().friendsPage, "friends page", frame, std::move(host));
}
