#pragma once

#include "AlbumTestSupport.h"
#include "BaseScreenTestSupport.h"
#include "LQButton.h"
#include "LQDialogView.h"
#include "LQPhotoSelection.h"
#include "LQToastBoxView.h"
#include "Snapshot.h"

namespace panelstest
{

// A key window with a root screen to present from, an album folder and the
// hand clock; presentations end at the first frame past their animation.
class PanelTest : public basetest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        album = std::make_unique<albumtest::AlbumFolder>();
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        settle();
    }
    void TearDown() override
    {
        albumtest::drain();
        LQDialogView::dismissDialog();
        album.reset();
        ScreenTest::TearDown();
    }
    // Lets pictures land and animations end.
    void settle()
    {
        albumtest::drain();
        advance(1000);
        albumtest::drain();
        window->layoutIfNeeded();
    }
    QString toastText() const
    {
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }
    ui::ViewController *topPresented() const
    {
        ui::ViewController *top = root.get();
        while (top->presentedViewController())
            top = top->presentedViewController();
        return top;
    }
    void keep(ui::View &view, const QString &name)
    {
        basetest::keepSnapshot(ui::snapshot(view), name);
    }

    std::unique_ptr<albumtest::AlbumFolder> album;
    std::shared_ptr<ui::ViewController> root;
};

// The colour a sent image shows.
inline bool imageShows(const QHash<QString, QImage> &images, const QString &url, int photoIndex)
{
    return albumtest::showsColor(images.value(url), albumtest::AlbumFolder::colorOf(photoIndex));
}

} // namespace panelstest
