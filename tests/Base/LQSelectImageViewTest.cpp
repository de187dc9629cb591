/*
 * Checks how a picture is chosen: a sheet offers camera, album or cancel, a picker is presented on
 * the given screen, and a callback gets a yes or no with an image. The sheet and the picker are
 * reached through shared objects, so the tests look them up there and tap them as a user would.
 * Time must be moved on after each tap, so that presenting and dismissing can finish. A refused
 * permission leads to an alert instead of an answer.
 */
#include "BaseScreenTestSupport.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "Application.h"
#include "LQActionSheetView.h"
#include "LQSelectImageView.h"
#include "Settings.h"

#include <QImage>

using basetest::kLastFrameMs;
using basetest::ScreenTest;
using ui::ImagePickerController;

namespace
{

class LQSelectImageViewTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        screen = std::make_shared<ui::ViewController>();
        window->setRootViewController(screen);
        ImagePickerController::setAuthorizationStatus(
            ImagePickerController::Authorization::Authorized);
        // Forgets the addresses opened earlier, as the last test compares the whole list.
        ui::Application::shared().reset();
    }
    void TearDown() override
    {
        ImagePickerController::setAuthorizationStatus(
            ImagePickerController::Authorization::Authorized);
        platform::Settings::shared().set("album-dir", "");
        ui::Application::shared().reset();
        ScreenTest::TearDown();
    }
    // Both lists grow together, so answers[i] and images[i] belong to the same call.
    LQSelectImageView::Block recorder()
    {
        return [this](bool ok, const QImage &image) {
            answers.push_back(ok);
            images.push_back(image);
        };
    }
    // Taps a row of the sheet that is currently open, then waits out the picker's presentation
    // plus a last frame. A failed assertion here leaves just this helper, not the test that called
    // it.
    void chooseInSheet(int index)
    {
        auto sheet = LQActionSheetView::shareView()->actionSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        tapView(*sheet, sheet->buttonRect(index));
        advance(ui::ViewController::kPresentDurationMs + kLastFrameMs);
    }
    ImagePickerController *picker() { return LQSelectImageView::shareView()->imagePicker(); }
    bool pickerShown()
    {
        // The first half matters when nothing is presented: two null pointers would compare equal
        // and count as a shown picker.
        return screen->presentedViewController() && screen->presentedViewController() == picker();
    }

    std::shared_ptr<ui::ViewController> screen;
    std::vector<bool> answers;
    std::vector<QImage> images;
};

TEST_F(LQSelectImageViewTest, CameraWithCroppingHandsBackTheSquare)
{
    LQSelectImageView::showView(screen.get(), recorder());
    auto sheet = LQActionSheetView::shareView()->actionSheet();
    // These positions are the indices passed to chooseInSheet: 0 for the camera, 1 for the album,
    // 2 for cancel.
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "拍照");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "从相册选择");
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "取消");
    chooseInSheet(0);
    ASSERT_TRUE(pickerShown());
    EXPECT_EQ(picker()->sourceType(), ImagePickerController::Source::Camera);
    EXPECT_TRUE(picker()->allowsEditing());
    tapView(*picker()->view(), picker()->pictureRect(0)); // the shutter
    advance(ui::ViewController::kPresentDurationMs + kLastFrameMs);
    ASSERT_EQ(answers, std::vector<bool> { true });
    // The camera picture comes back cropped, so both sides must be equal whatever size was taken.
    EXPECT_EQ(images[0].width(), images[0].height());
    EXPECT_FALSE(pickerShown());
}

TEST_F(LQSelectImageViewTest, CancelInTheSheetOrInThePickerAnswersNo)
{
    LQSelectImageView::showView(screen.get(), recorder());
    // Cancelling in the sheet gives the first "no" without a picker; the second request gets as
    // far as the album before it is cancelled.
    chooseInSheet(2);
    LQSelectImageView::showView(screen.get(), recorder());
    chooseInSheet(1);
    ASSERT_TRUE(pickerShown());
    picker()->cancel();
    advance(ui::ViewController::kPresentDurationMs + kLastFrameMs);
    EXPECT_EQ(answers, (std::vector<bool> { false, false }));
    EXPECT_TRUE(images[1].isNull());
    EXPECT_FALSE(pickerShown());
}

TEST_F(LQSelectImageViewTest, AlbumPictureWithoutEditingArrivesUnedited)
{
    const QString album = QDir(lqtest::dataDir()).filePath("album");
    QDir().mkpath(album);
    // Deliberately not square, so that a crop would show in the size checked at the end.
    QImage wide(300, 200, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    ASSERT_TRUE(wide.save(album + "/wide.png"));
    // An empty file with a matching suffix; the count of 1 below shows that a file is listed for
    // its content, not its name.
    QFile(album + "/notes.png").open(QIODevice::WriteOnly); // not a picture: skipped
    platform::Settings::shared().set("album-dir", album);

    // Goes straight to the album without the sheet; false turns editing off.
    LQSelectImageView::showPhotos(screen.get(), false, recorder());
    advance(ui::ViewController::kPresentDurationMs + kLastFrameMs);
    ASSERT_TRUE(pickerShown());
    ASSERT_EQ(picker()->numberOfPictures(), 1);
    tapView(*picker()->view(), picker()->pictureRect(0));
    advance(ui::ViewController::kPresentDurationMs + kLastFrameMs);
    ASSERT_EQ(answers, std::vector<bool> { true });
    EXPECT_EQ(images[0].size(), QSize(300, 200));
}

TEST_F(LQSelectImageViewTest, DeniedAlbumShowsThePermissionAlertAndNeverAnswers)
{
    // Set before the choice, because the permission is looked at when a source is picked. Here
    // even the camera row ends in the alert.
    ImagePickerController::setAuthorizationStatus(ImagePickerController::Authorization::Denied);
    LQSelectImageView::showView(screen.get(), recorder());
    chooseInSheet(0);
    EXPECT_FALSE(pickerShown());
    std::shared_ptr<ui::AlertView> alert;
    // The alert is not handed out by the view under test, so it is searched for among the window's
    // subviews.
    for (const auto &view : window->subviews()) {
        if (auto shown = std::dynamic_pointer_cast<ui::AlertView>(view))
            alert = shown;
    }
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "需要在设置里开启访问权限");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "知道了");
    tapView(*alert, alert->buttonRect(1)); // "设置"
    EXPECT_EQ(
        ui::Application::shared().openedURLs(), QList<QUrl> { ui::Application::settingsURL() });
    // The caller hears nothing after a refusal, not even a "no"; code waiting for the callback
    // must not count on one.
    EXPECT_TRUE(answers.empty());
}

} // namespace
