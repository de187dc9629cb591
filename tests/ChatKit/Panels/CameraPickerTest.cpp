/*
 * Drives the single chat camera from request to answer: a test calls showCamera with a recording
 * callback, picks or cancels on the shared picker, then checks what was reported and what reached
 * the album folder. The capture comes from a static camera source that SetUp installs and TearDown
 * clears, so no real camera takes part. settle() has to run between the steps, because presenting,
 * saving and closing finish through the hand clock and pending work.
 */
#include "PanelsTestSupport.h"

#include "LQSingleChatImagePickerView.h"

#include <QImageReader>

namespace
{

struct CameraReport {
    bool success = false;
    QString url;
    QImage image;
};

class CameraPickerTest : public panelstest::PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // A portrait photo from a sensor that lies on its side.
        ui::ImagePickerController::setCameraSource([] {
            ui::CameraCapture capture;
            capture.image = QImage(400, 300, QImage::Format_RGB32);
            capture.image.fill(Qt::darkGreen);
            // Serves as a direction marker: a clockwise quarter turn of the 400x300 picture moves
            // (0, 0) to (299, 0), while a turn the other way would put it at (0, 399).
            capture.image.setPixelColor(0, 0, Qt::red); // the sensor's first pixel
            capture.orientation = ui::Image::Orientation::Right;
            capture.metadata
                = { { "{Exif}", QVariantMap { { "Make", "lq-test" } } }, { "Orientation", 6 } };
            return capture;
        });
    }
    void TearDown() override
    {
        ui::ImagePickerController::setCameraSource({});
        PanelTest::TearDown();
    }
    // The returned callback keeps a reference to the vector, so the vector must live until the
    // last answer can arrive. An entry is added per call, which lets a test catch a second answer
    // as well as a missing one.
    std::function<void(bool, const QString &, const QImage &)> recordInto(
        std::vector<CameraReport> &reports)
    {
        return [&reports](bool ok, const QString &url, const QImage &image) {
            reports.push_back({ ok, url, image });
        };
    }
    ui::ImagePickerController *camera()
    {
        return LQSingleChatImagePickerView::sharedInstance().imagePicker();
    }
};

TEST_F(CameraPickerTest, APortraitCaptureArrivesUprightAndIsSavedWithItsMetadata)
{
    std::vector<CameraReport> reports;
    LQSingleChatImagePickerView::showCamera(root, recordInto(reports));
    settle();
    ASSERT_TRUE(camera());
    EXPECT_EQ(camera()->sourceType(), ui::ImagePickerController::Source::Camera);
    camera()->pickPicture(0);
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].success);
    EXPECT_EQ(reports[0].image.size(), QSize(300, 400));
    EXPECT_EQ(reports[0].image.pixelColor(299, 0), QColor(Qt::red)) << "turned the wrong way";
    EXPECT_EQ(reports[0].url, platform::PhotoLibrary::shared().cameraRoll()->last());
    EXPECT_EQ(topPresented(), root.get());

    // The album starts without pictures here, so the single PNG is the capture itself.
    const QStringList files = QDir(album->path).entryList({ "*.png" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QImageReader saved(QDir(album->path).filePath(files.first()));
    EXPECT_EQ(saved.format(), "png");
    EXPECT_EQ(saved.size(), QSize(300, 400));
    // A nested map is stored as compact JSON under its own key.
    EXPECT_EQ(saved.text("{Exif}"), R"({"Make":"lq-test"})");
    // The capture said 6, but the saved pixels are already turned. Keeping 6 would make a reader
    // turn them a second time.
    EXPECT_EQ(saved.text("Orientation"), "1");
}

TEST_F(CameraPickerTest, CancellingCallsNothing)
{
    std::vector<CameraReport> reports;
    LQSingleChatImagePickerView::showCamera(root, recordInto(reports));
    settle();
    ASSERT_TRUE(camera());
    camera()->cancel();
    settle();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(topPresented(), root.get());
    EXPECT_TRUE(QDir(album->path).entryList(QDir::Files).isEmpty());
}

TEST_F(CameraPickerTest, AFailedSaveReportsFailure)
{
    // An ordinary file stands where the album path needs a folder, so the album folder can't be
    // created below it and the save has to fail.
    QFile plain(album->path + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    platform::Settings::shared().set("album-dir", album->path + "/plain/album");
    std::vector<CameraReport> reports;
    LQSingleChatImagePickerView::showCamera(root, recordInto(reports));
    settle();
    camera()->pickPicture(0);
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].success);
    EXPECT_TRUE(reports[0].url.isEmpty());
}

// Two requests share one picker view, so the answer of the first save must go to the callback it
// started with and not to the one set later.
TEST_F(CameraPickerTest, ASaveEndingAfterANewerRequestAnswersItsOwn)
{
    std::vector<CameraReport> first, second;
    LQSingleChatImagePickerView::showCamera(root, recordInto(first));
    settle();
    camera()->pickPicture(0); // the save is on its way
    // Moves the clock without the draining that settle() does, so the second request comes before
    // the test has collected the first save.
    advance(1000);
    LQSingleChatImagePickerView::showCamera(root, recordInto(second));
    settle();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].success);
    EXPECT_TRUE(second.empty());
    // Closes the second camera so that it isn't left presented when the fixture is taken down.
    camera()->cancel();
    settle();
}

} // namespace
