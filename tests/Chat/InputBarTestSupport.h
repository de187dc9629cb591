/*
 * Gives input bar tests a body view in a key window and puts the shared animator, keyboard, voice
 * player, tip view and dialog helpers within reach. The shared objects are reset around each test,
 * so an animation or raised keyboard does not leak into the next one.
 */
#pragma once

#include "ChatTestSupport.h"

#include "Keyboard.h"
#include "LQChatInputTipView.h"
#include "LQDialogView.h"
#include "LQToastBoxView.h"
#include "LayerAnimator.h"
#include "Snapshot.h"
#include "VoicePlayer.h"

#include <QDir>

namespace inputbartest
{

// A chat screen's body (below the 64-point bars) in a key window, on the
// hand clock, with the keyboard down.
class InputBarTest : public chattest::ChatTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because window and add() come from it.
        ChatTest::SetUp();
        ui::LayerAnimator::shared().reset();
        ui::Keyboard::shared().reset();
        window->makeKeyAndVisible();
        body = add(QRectF(0, 64, 375, 603));
        body->setBackgroundColor(QColor(0xf4, 0xf4, 0xf4));
    }
    void TearDown() override
    {
        media::VoicePlayer::shared().stop();
        LQChatInputTipView::shareTipView().setIsShow(false);
        ui::Keyboard::shared().reset();
        body.reset();
        ui::LayerAnimator::shared().reset();
        ChatTest::TearDown();
    }
    static QString toastText()
    {
        // A dynamic_cast of null gives null, so no dialog and a dialog of another kind both read
        // as an empty string.
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }
    static void dismissToast() { LQDialogView::dismissDialog(); }
    void tapView(const ui::View &view)
    {
        // Converts to window coordinates first, so the tap lands on the view however deep it is
        // nested.
        window->tap(view.convertRectTo(view.bounds(), nullptr).center());
    }
    // Saves the window for a look when LQ_SNAPSHOT_DIR is set.
    void keepSnapshot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
        const QImage shot = ui::snapshot(*window, 2);
        EXPECT_FALSE(shot.isNull());
        if (!dir.isEmpty())
            shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    std::shared_ptr<ui::View> body;
};

} // namespace inputbartest
