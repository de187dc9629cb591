#pragma once

#include "Guard.h"
#include "LQMainViewController.h"
#include "LQZoneInfosModel.h"
#include "ScrollViewDelegate.h"

namespace ui
{
class NavigationController;
class ScrollView;
} // namespace ui
class LQCharmRichView;
class LQZoneBottomView;
class LQZoneDetailView;
class LQZoneGiftsView;
class LQZoneNavigationView;
class LQZonePhotosView;

// A user's personal space: the header, the charm and rich piece, the photo
// wall and the gifts bar in a vertical scroll view, the top bar over them
// and, on another user's page, the bottom bar. The third tab's root for the
// signed-in user (isFromMain); pushed or presented (isModalVC) for anyone.
// Every screen alive reloads from the server on "ZoneInfoRefresh"; each
// answer replaces the record, so the last answer wins.
class LQZoneViewController : public LQMainViewController, private ui::ScrollViewDelegate
{
public:
    static constexpr qreal kDarkBarOffset = 64;
    static constexpr qreal kBarFadeSec = 0.5;
    static inline const QColor kDarkBar { 0, 0, 0, 178 };

    LQZoneViewController();
    ~LQZoneViewController() override;

    const QString &uid() const { return m_uid; }
    void setUid(const QString &uid) { m_uid = uid; }
    bool isMyzone() const { return m_isMyzone; }
    bool isFromMain() const { return m_isFromMain; }
    void setIsFromMain(bool isFromMain) { m_isFromMain = isFromMain; }
    bool isModalVC() const { return m_isModalVC; }
    void setIsModalVC(bool isModalVC) { m_isModalVC = isModalVC; }
    const std::shared_ptr<LQZoneInfosModel> &zoneModel() const { return m_zoneModel; }
    // A record in place of the one shown, drawn at once (as a load's answer is).
    void setZoneModel(const std::shared_ptr<LQZoneInfosModel> &zone);

    // Cache level 1 (memory, table, server), 2 (table, server) or 3 (server).
    void updateDataSourceWithType(quint32 type);
    // Places and fills every piece from the record; runs before every layout.
    void updateView();

    void onNavigationAction(int tag);
    void onDetailViewButtonAction(int tag);
    void onCharmRichAction(int tag);
    void onPhotosActionWithClickType(int clickType, int index);
    void onBottomViewActionWithTag(int tag);
    void onOtherMoreButtonAction();
    void openGiftBox();
    // The gifts bar shows the first of the gifts the box holds.
    void loadGiftsPreview();
    // Another user's page pushed on a stack of this folder's screens.
    static void pushZoneWithUid(ui::NavigationController *nav, const QString &uid);
    // Over a screen presented on its own, in a navigation stack of its own.
    static void presentZoneWithUid(ui::ViewController &over, const QString &uid);
    // What the scroll view's delegate does with an offset.
    void scrollViewDidScroll(ui::ScrollView &scrollView) override;

    ui::ScrollView *scrollView() const { return m_scrollView.get(); }
    LQZoneNavigationView *navigationView() const { return m_navigationView.get(); }
    LQZoneDetailView *detailView() const { return m_detailView.get(); }
    LQCharmRichView *charmRichView() const { return m_charmRichView.get(); }
    LQZonePhotosView *photosView() const { return m_photosView.get(); }
    LQZoneGiftsView *giftsView() const { return m_giftsView.get(); }
    LQZoneBottomView *bottomView() const { return m_bottomView.get(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupPieces();
    void uploadPhoto(const QImage &image);
    void deletePhoto(const QString &key);
    void followOrUnfollow();
    void blacklist(bool black);
    void enterLiveRoom();
    void pushScreen(const std::shared_ptr<ui::ViewController> &screen);
    // A board page of Board's (LQRouter::BoardPage) on this page's stack.
    void pushBoardPage(int page, const QString &uid);
    void showGuardians();
    // A board page with the right button "榜单说明" to its article (1 charm, 0 rich).
    void pushBoardWithExplanation(
        const std::shared_ptr<LQBaseViewController> &board, int articleType);
    // The answer of a cache operation that returns the record, or its message.
    std::function<void(const std::shared_ptr<LQZoneInfosModel> &)> recordAnswer(
        std::function<void()> then = {});
    std::function<void(const QString &msg)> toastAnswer() const;

    QString m_uid;
    bool m_isMyzone = false;
    bool m_isFromMain = false;
    bool m_isModalVC = false;
    std::shared_ptr<LQZoneInfosModel> m_zoneModel;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<LQZoneNavigationView> m_navigationView;
    std::shared_ptr<LQZoneDetailView> m_detailView;
    std::shared_ptr<LQCharmRichView> m_charmRichView;
    std::shared_ptr<LQZonePhotosView> m_photosView;
    std::shared_ptr<LQZoneGiftsView> m_giftsView;
    std::shared_ptr<LQZoneBottomView> m_bottomView;
    QColor m_barTarget { Qt::transparent };
    platform::Guard m_guard;
};
