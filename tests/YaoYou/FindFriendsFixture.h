#pragma once

#include "AlertTestSupport.h"
#include "Keyboard.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQRouter.h"
#include "LQToastBoxView.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "Screen.h"
#include "Settings.h"
#include "SignedInStandinTest.h"
#include "Window.h"

#include <QKeyEvent>

// The finding screens in a window on a navigation stack, signed in as 10001
// against the stand-in, driven by taps and typing.
class FindFriendsScreenTest : public SignedInStandinTest
{
protected:
    static constexpr qint64 kSettleMs = 600;

    void SetUp() override
    {
        SignedInStandinTest::SetUp();
        ui::LayerAnimator::shared().reset();
        ui::Screen::main().reset();
        ui::Keyboard::shared().reset();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        if (auto *responder = ui::Responder::firstResponder())
            responder->Responder::resignFirstResponder();
        // Answers still on their way land before the window goes.
        lqtest::waitUntil([] { return false; }, 100);
        advance(kSettleMs);
        window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        LQDialogView::dismissDialog();
        LQRouter::reset();
        ui::Keyboard::shared().reset();
        ui::LayerAnimator::shared().reset();
        SignedInStandinTest::TearDown();
    }
    void show(const ui::ViewController::Ptr &screen)
    {
        nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        window->setRootViewController(nav);
        advance(kSettleMs);
        nav->pushViewController(screen, false);
        window->layoutIfNeeded();
        advance(kSettleMs);
    }
    ui::ViewController *top() const { return nav->topViewController(); }
    void tap(const ui::View &view)
    {
        advance(kSettleMs);
        window->layoutIfNeeded(); // as a drawn frame would
        window->tap(view.convertRectTo(view.bounds(), nullptr).center());
    }
    void type(const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            window->sendKeyPress(&key);
        }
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
    static QString toast()
    {
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }
    // Spins until the stand-in has answered n requests to path and the client took them.
    void waitSent(const QString &path, int n)
    {
        EXPECT_TRUE(lqtest::waitUntil([&] { return sent(path).size() >= n; }))
            << path.toStdString();
        lqtest::waitUntil([] { return false; }, 60);
        advance(kSettleMs);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};
