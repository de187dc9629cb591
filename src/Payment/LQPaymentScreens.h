#pragma once

#include "Guard.h"

#include <QString>

#include <functional>
#include <memory>

class LQUserInfosModel;
namespace ui
{
class Button;
class ImageView;
class NavigationController;
class View;
} // namespace ui

// What the wallet screens share: the review-mode switch, the service's record
// pages, the signed-in user's balances and the balance band's picture.
namespace LQPaymentScreens
{

// "AppStoreReviewStatus" of the user defaults.
bool isReviewMode();
// The API server's page pushed in the web screen as a plain address; the web
// screen adds uid and token for the service's own hosts.
void pushServicePage(ui::NavigationController *navigation, const QString &path);
// The details at a cache level; a failure becomes a toast. Nothing runs once
// the token's owner is gone.
void loadUserInfos(quint32 type, platform::Guard::Token alive,
    std::function<void(const std::shared_ptr<LQUserInfosModel> &infos)> show);
// The band's picture outside review mode; in it the plain "#212223".
void styleBalanceBand(ui::ImageView &band);
// The band's own bar over a hidden navigation bar: the back arrow, the
// title and a text button on the right, each added to the band.
std::shared_ptr<ui::Button> addBandBar(ui::View &band, const QString &title,
    std::function<void()> back, const QString &rightTitle, std::function<void()> right);
// A white text button on the band.
std::shared_ptr<ui::Button> bandButton(
    const QRectF &frame, const QString &title, std::function<void()> action);
// The official account's name "reduvare" onto the pasteboard (a failed
// recharge's "确定", the withdrawal), and WeChat opened.
void copyOfficialAccount();
void openWechat();

} // namespace LQPaymentScreens
