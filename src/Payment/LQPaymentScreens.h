#pragma once

#include "Guard.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class LQUserInfosModel;
namespace ui
{
class Button;
class ImageView;
class Label;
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
// The balance band at the top of a page whose navigation bar is hidden: its
// own bar (the back arrow, the title, a text button on the right), a caption
// and the big balance under it.
struct BalanceBand {
    std::shared_ptr<ui::ImageView> band;
    std::shared_ptr<ui::Button> balance;
};
struct BalanceBandTexts {
    QString title;
    QString rightTitle;
    QString caption;
};
BalanceBand addBalanceBand(ui::View &page, const BalanceBandTexts &texts,
    std::function<void()> back, std::function<void()> right);
// A white centred text on the band.
std::shared_ptr<ui::Label> addBandLabel(
    ui::View &band, const QRectF &frame, const QString &text, qreal fontSize);
// A white text button on the band.
std::shared_ptr<ui::Button> bandButton(
    const QRectF &frame, const QString &title, std::function<void()> action);
// The official account's name "reduvare" onto the pasteboard (a failed
// recharge's "确定", the withdrawal), and WeChat opened.
void copyOfficialAccount();
void openWechat();

} // namespace LQPaymentScreens
