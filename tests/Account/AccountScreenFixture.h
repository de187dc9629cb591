#pragma once

#include "AccountFixture.h"
#include "AlertTestSupport.h"
#include "DisplayLink.h"
#include "Keyboard.h"
#include "LQAccountStore.h"
#include "LQBaseSettingTableViewController.h"
#include "LQCustomSettingCell.h"
#include "LQDialogView.h"
#include "LQTextField.h"
#include "LQToastBoxView.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "NetworkAccess.h"
#include "PickerView.h"
#include "ProgressHUD.h"
#include "Screen.h"
#include "SocialAggregator.h"
#include "TableView.h"
#include "Window.h"

#include <QKeyEvent>

// The account screens in a window on a navigation stack, against the
// stand-in, driven as a person would: typing and taps.
class AccountScreenTest : public AccountTest
{
protected:
    // Milliseconds the helpers advance around an action. It has to outlast the keyboard's slide,
    // or the next tap is held back.
    static constexpr qint64 kSettleMs = 600;

    void SetUp() override
    {
        AccountTest::SetUp();
        ui::LayerAnimator::shared().reset();
        ui::Screen::main().reset();
        ui::Keyboard::shared().reset();
        LQAccountStore::resetShareStore();
        platform::SocialAggregator::resetShared();
        platform::SocialAggregator::shared().registerFromSettings();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        LQLoginHelper::installSessionServices();
    }
    // The responder resigns while the window still exists, and the qualified call runs the base
    // version directly, so no override in the focused field runs during teardown.
    void TearDown() override
    {
        if (auto *responder = ui::Responder::firstResponder())
            responder->Responder::resignFirstResponder();
        window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        ui::Keyboard::shared().reset();
        ui::LayerAnimator::shared().reset();
        platform::SocialAggregator::resetShared();
        AccountTest::TearDown();
    }

    // Each call builds a new stack and replaces the window's former root, so a test may call it
    // again to start with a fresh screen.
    void show(const ui::ViewController::Ptr &root)
    {
        nav = std::make_shared<ui::NavigationController>(root);
        window->setRootViewController(nav);
        advance(kSettleMs);
    }
    ui::ViewController *top() const { return nav->topViewController(); }
    template <class T> T *topAs() const { return dynamic_cast<T *>(top()); }
    // Sends one key press for each QChar through the window, so the field's own input rules apply,
    // which setText would not show.
    void typeInto(LQTextField *field, const QString &text)
    {
        field->becomeFirstResponder();
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            window->sendKeyPress(&key);
        }
    }
    void tap(const ui::View &view)
    {
        advance(kSettleMs); // the keyboard's slide holds touches until it ends
        // The tap goes to a point, the centre of the view in window coordinates, not to the view
        // object.
        window->tap(view.convertRectTo(view.bounds(), nullptr).center());
    }
    // Busy means that a progress HUD is on the screen's view, so a request that shows none can't
    // be waited for this way.
    static bool busy(ui::ViewController &screen)
    {
        return !ui::ProgressHUD::allHUDsForView(screen.view().get()).empty();
    }
    // Empty both when no dialog is up and when the dialog is not a toast. Call clearToast() before
    // an action so that an earlier text isn't taken for its result.
    static QString toast()
    {
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }
    static void clearToast() { LQDialogView::dismissDialog(); }
    // Waits until the screen's request has answered.
    void waitIdle(ui::ViewController &screen)
    {
        EXPECT_TRUE(lqtest::waitUntil([&] { return !busy(screen); }));
        advance(kSettleMs);
    }

    // A signed-in pipeline goes on fetching (the city, the version): every
    // answer lands before the test goes on, so that none comes between its taps.
    void settleSignIn()
    {
        // Both conditions are needed: the list of running requests can be empty for a moment
        // before the city request has been sent.
        EXPECT_TRUE(lqtest::waitUntil([&] {
            return sentPaths().contains("room/getcitycode.html")
                && platform::NetworkAccess::running().isEmpty();
        })) << "still running: "
            << QUrl::toStringList(platform::NetworkAccess::running()).join(' ').toStdString();
        advance(kSettleMs);
    }
    // The alert on show whose title or message is this text; null when none.
    std::shared_ptr<ui::AlertView> alert(const QString &text) const
    {
        return lqtest::shownAlert(*window, text);
    }
    void tapAlertButton(ui::AlertView &shown, int index)
    {
        lqtest::tapAlertButton(*window, shown, index);
        advance(kSettleMs);
    }
    // Keeps the order of sending and the repeats, so the result shows sequence and count.
    QStringList sentPathsOf(const QStringList &paths)
    {
        QStringList seen;
        for (const QString &path : sentPaths()) {
            if (paths.contains(path))
                seen << path;
        }
        return seen;
    }

    // The cell of a settings screen's row with this title, scrolled into view.
    static std::shared_ptr<LQCustomSettingCell> settingRow(
        LQBaseSettingTableViewController &screen, const QString &title)
    {
        ui::TableView &table = *screen.tableView();
        for (int s = 0; s < table.numberOfSections(); ++s) {
            for (int r = 0; r < table.numberOfRowsInSection(s); ++r) {
                // The row is scrolled in before its cell is asked for. The first match wins, and a
                // search without a match leaves the table scrolled to its last row.
                table.scrollToRowAtIndexPath({ s, r }, ui::TableView::ScrollPosition::None, false);
                auto cell = std::dynamic_pointer_cast<LQCustomSettingCell>(
                    table.cellForRowAtIndexPath({ s, r }));
                if (cell && cell->item() && cell->item()->title == title)
                    return cell;
            }
        }
        return nullptr;
    }
    void tapSettingRow(LQBaseSettingTableViewController &screen, const QString &title)
    {
        auto cell = settingRow(screen, title);
        // A failed assertion returns only from this helper; the calling test goes on.
        ASSERT_TRUE(cell) << title.toStdString();
        tap(*cell);
        advance(kSettleMs);
    }

    // Taps the row below the selected one of a wheel.
    void turnDown(ui::PickerView &wheels, int component)
    {
        // With row 2 selected this taps the rectangle of row 3, so the wheel needs a row below the
        // selected one.
        const int next = wheels.selectedRowInComponent(component) + 1;
        window->tap(wheels.convertRectTo(wheels.rowRect(next, component), nullptr).center());
        advance(kSettleMs);
    }

    std::shared_ptr<ui::Window> window;
    // Null until show() has run.
    std::shared_ptr<ui::NavigationController> nav;
};
