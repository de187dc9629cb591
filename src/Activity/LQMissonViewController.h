#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQInFlight.h"
#include "LQMissionSections.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

namespace ui
{
class Button;
class TableView;
} // namespace ui

// "任务大厅": the tasks the service offers the signed-in user, by kind, with
// a claim button per task. A share task (id below 100) is shared first and
// rewarded after the share; any other task is claimed directly, after which
// the list is read again. After a reward the user's details are read again
// and "UserInfosUpdate" is posted. Failures are logged only.
class LQMissonViewController : public LQBaseViewController,
                               private ui::TableViewDataSource,
                               private ui::TableViewDelegate
{
public:
    static constexpr qreal kRowHeight = 60;
    static inline const QString kShareImage = QStringLiteral("LQShareImage");

    LQMissonViewController();
    ~LQMissonViewController() override;

    ui::TableView *tableView() const { return m_tableView.get(); }
    const LQMissionSections &sections() const { return m_sections; }

    // The user's details and own space from the server; the details' arrival
    // is posted as "UserInfosUpdate". Runs also when the hall has gone.
    static void reloadUserDetails();

protected:
    void viewDidLoad() override;

private:
    void setupTable();
    void loadMissions();
    void showKinds(const LQMissionHttpHelper::Kinds &kinds);
    void claim(int tid, const std::shared_ptr<ui::Button> &button);
    void takeShareRoad(
        int tid, const std::shared_ptr<ui::Button> &button, const LQInFlight::Ticket &claiming);
    void takePrizeRoad(
        int tid, const std::shared_ptr<ui::Button> &button, const LQInFlight::Ticket &claiming);

    int numberOfSectionsInTableView(ui::TableView &) override;
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    qreal heightForHeaderInSection(ui::TableView &, int) override;
    ui::View::Ptr viewForHeaderInSection(ui::TableView &, int section) override;
    void scrollViewDidScroll(ui::ScrollView &scrollView) override;

    LQMissionSections m_sections;
    std::shared_ptr<ui::TableView> m_tableView;
    platform::Guard m_guard;
    // Claims out, by task id: a second tap meanwhile would claim or share twice.
    LQInFlight m_claims;
};
