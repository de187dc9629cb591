/*
 * Covers the photo strip and the screens opened from it: the album picker, the camera and the
 * full-size preview. The fixture fills an album with twelve photos of known colours, and a
 * recorder stands in as the panel's delegate, so a test can compare the order of the URLs sent and
 * the colour of each image. Photos are numbered as they were added while the strip shows the
 * newest first, so indices are converted through itemOf. Some tests skip settle() on purpose to
 * act before the thumbnails land.
 */
#include "PanelsTestSupport.h"

#include "ImagePickerController.h"
#include "LQChatPhotoView.h"
#include "LQFullImageViewController.h"
#include "LQNotificationCenter.h"
#include "LQPhotoCollectionViewCell.h"
#include "LQSelectImageCollectionViewCell.h"
#include "LQSelectImageViewController.h"
#include "NavigationController.h"

namespace
{

// A copy of one send, so later changes to the selection can't alter what was recorded.
struct PhotoSend {
    QStringList urls;
    QHash<QString, QImage> images;
    bool buttonWasNull = false;
};

// Keeps each send in order and counts the forward pushes, which the album and camera tests expect
// once per opened screen.
struct PhotoRecorder : LQChatPhotoViewDelegate {
    std::vector<PhotoSend> sends;
    int pushes = 0;
    void photoView(LQChatPhotoView &, ui::Button *button, const QStringList &urls,
        const QHash<QString, QImage> &images) override
    {
        sends.push_back({ urls, images, button == nullptr });
    }
    void photoViewPushForward(LQChatPhotoView &) override { ++pushes; }
};

class PhotoPanelTest : public panelstest::PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        urls = album->addMany(12);
    }
    void TearDown() override
    {
        ui::ImagePickerController::setCameraSource({});
        panel.reset();
        PanelTest::TearDown();
    }
    // Pass false to keep the thumbnails pending, for tests about what happens before they land. A
    // second call builds a fresh panel and adds it to the root view without removing the earlier
    // one.
    void makePanel(bool land = true)
    {
        panel = std::make_shared<LQChatPhotoView>(QRectF(0, 667 - 216, 375, 216));
        panel->setDelegate(&recorder);
        panel->setController(root);
        root->view()->addSubview(panel);
        window->layoutIfNeeded();
        if (land)
            settle();
    }
    // The URL of the photo added n-th (the strip shows the newest first).
    std::shared_ptr<LQPhotoCollectionViewCell> cellAt(int item)
    {
        // A cell may not exist while its item is off screen, so the strip scrolls there without
        // animation and is laid out before the lookup. The result can be null, which callers
        // check.
        auto &grid = panel->collectionView();
        grid.scrollToItemAtIndexPath(
            ui::IndexPath::forItem(item, 0), ui::CollectionView::ScrollPosition::Left, false);
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<LQPhotoCollectionViewCell>(
            grid.cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
    }
    void tapMark(int item)
    {
        auto cell = cellAt(item);
        // A fatal assertion in a helper leaves the helper and not the test that called it, so the
        // test goes on after the failure is recorded.
        ASSERT_TRUE(cell) << item;
        tapView(cell->selectBtn());
    }
    void tapPhoto(int item)
    {
        auto cell = cellAt(item);
        ASSERT_TRUE(cell) << item;
        // The rect stays clear of the mark, so the tap counts as one on the photo and opens it
        // instead of marking it.
        tapView(cell->photoImageView(), QRectF(10, 40, 20, 20));
    }
    // Strip item of the photo added n-th.
    int itemOf(int photo) const { return int(urls.size()) - 1 - photo; }

    // In the order added: photo 0 is strip item 11 and photo 11 is item 0. Because itemOf computes
    // 11 - n, it also turns an item back into its photo, as in urls[itemOf(6)], which is urls[5].
    // Photos added after SetUp aren't counted.
    std::vector<QString> urls;
    PhotoRecorder recorder;
    std::shared_ptr<LQChatPhotoView> panel;
};

TEST_F(PhotoPanelTest, ShowsTheAlbumNewestFirst)
{
    makePanel();
    ASSERT_EQ(panel->dataSource().size(), 12);
    for (int photo = 0; photo < 12; ++photo)
        EXPECT_EQ(panel->dataSource().at(itemOf(photo)), urls[photo]) << photo;
    // The first, a middle and the last item, so the strip has to scroll. A cell that has just come
    // into view asks for its thumbnail late, hence the settle() before its colour is read.
    for (int item : { 0, 5, 11 }) {
        auto cell = cellAt(item);
        settle();
        EXPECT_TRUE(albumtest::showsColor(
            cell->photoImageView().image().bitmap(), albumtest::AlbumFolder::colorOf(11 - item)))
            << item;
    }
}

// The photos 3, 7 and 1 are marked in an order that is neither by age nor by position, so a panel
// that sorted its selection would fail here.
TEST_F(PhotoPanelTest, MarkingSendsInMarkingOrderWithEachPhotosOwnImage)
{
    makePanel();
    const int a = 3, b = 7, c = 1; // photos, as added
    tapMark(itemOf(a));
    tapMark(itemOf(b));
    tapMark(itemOf(c));
    EXPECT_EQ(panel->btnSend().title(), QStringLiteral("发送(3)"));
    // A second tap takes the mark off again. Photos 3 and 1 remain, still in the order they were
    // marked.
    tapMark(itemOf(b));
    tapView(panel->btnSend());
    ASSERT_EQ(recorder.sends.size(), 1u);
    EXPECT_EQ(recorder.sends[0].urls, QStringList({ urls[a], urls[c] }));
    EXPECT_TRUE(recorder.sends[0].buttonWasNull);
    EXPECT_TRUE(panelstest::imageShows(recorder.sends[0].images, urls[a], a));
    EXPECT_TRUE(panelstest::imageShows(recorder.sends[0].images, urls[c], c));
    EXPECT_FALSE(recorder.sends[0].images.contains(urls[b]));
    // The selection stays after a send.
    EXPECT_EQ(panel->selection().selectedImages.size(), 2);

    // Unmarking the last photos brings the button back to its plain title and grey background, and
    // the tap that follows must add no send.
    tapMark(itemOf(a));
    tapMark(itemOf(c));
    EXPECT_EQ(panel->btnSend().title(), QStringLiteral("发送"));
    EXPECT_EQ(panel->btnSend().backgroundColor(), QColor(0xF4, 0xF4, 0xF4));
    tapView(panel->btnSend());
    EXPECT_EQ(recorder.sends.size(), 1u) << "an empty send reaches nobody";
}

TEST_F(PhotoPanelTest, ASeventhMarkIsRefusedWithTheLimitToast)
{
    makePanel();
    for (int item = 0; item < 6; ++item)
        tapMark(item);
    // Six are marked, so this tap must change nothing but the toast: neither the selection nor the
    // cell's own mark.
    tapMark(6);
    EXPECT_EQ(toastText(), QStringLiteral("最多选择6张照片"));
    EXPECT_EQ(panel->selection().selectedImages.size(), 6);
    EXPECT_FALSE(cellAt(6)->isImageSelected());
    // Unmarking one photo frees a place, so the same item that was refused is now accepted.
    tapMark(0);
    tapMark(6);
    EXPECT_TRUE(panel->selection().contains(urls[itemOf(6)]));
}

// Two ways a cell and its picture can come apart: a thumbnail that lands after the cell has moved
// on to another URL, and a cell showing a picture that isn't its photo's.
TEST_F(PhotoPanelTest, AReusedCellNeverSendsAnotherPhotosImage)
{
    makePanel(false); // thumbnails still on their way
    auto cell = cellAt(0);
    ASSERT_TRUE(cell);
    // The cell is handed another photo before the first thumbnail lands.
    cell->setAssetURL(urls[2]);
    settle();
    // The cell first stood for photo 11. Changing the URL alone brings no new picture, so an image
    // found here could only be the late one.
    EXPECT_TRUE(cell->photoImageView().image().isNull())
        << "a thumbnail for the URL shown before landed";

    // Whatever the cell shows, marking stores the image of the marked URL.
    makePanel();
    auto marked = cellAt(itemOf(4));
    // Puts photo 9's picture into the cell of photo 4. Sending must still deliver photo 4's
    // colour, so the image has to be found by URL and not taken from the view.
    marked->photoImageView().setImage(ui::Image(QImage(album->path + "/" + album->names[9])));
    tapMark(itemOf(4));
    tapView(panel->btnSend());
    ASSERT_EQ(recorder.sends.size(), 1u);
    EXPECT_TRUE(panelstest::imageShows(recorder.sends[0].images, urls[4], 4));
}

TEST_F(PhotoPanelTest, APhotoMarkedBeforeItsThumbnailIsSentWithItsImage)
{
    platform::PhotoLibrary::shared().reset();
    makePanel(false);
    // The handlers are called directly and nothing settles in between, so the image has to be
    // fetched by the marking or sending itself instead of waiting for the thumbnail.
    panel->selectImageCell(*cellAt(itemOf(6)));
    panel->onClickSend();
    ASSERT_EQ(recorder.sends.size(), 1u);
    EXPECT_EQ(recorder.sends[0].urls, QStringList({ urls[6] }));
    EXPECT_TRUE(panelstest::imageShows(recorder.sends[0].images, urls[6], 6));
}

// One tap handler serves the whole cell and decides by position: inside the mark's frame it
// selects, elsewhere it opens the image.
TEST_F(PhotoPanelTest, CellTapsSplitOnTheMarksExactFrame)
{
    makePanel();
    auto cell = cellAt(0);
    QStringList calls;
    cell->setDidClickSelectBtn([&](LQPhotoCollectionViewCell &) { calls << "select"; });
    cell->setDidClickImage([&](LQPhotoCollectionViewCell &) { calls << "image"; });
    // The frame's edges don't belong to the mark: half a point inside a corner selects, while a
    // point exactly on the left, right or bottom edge counts as the image.
    const QRectF mark = cell->selectBtn().frame();
    struct Case {
        QPointF point;
        const char *expected;
    } cases[] = {
        { mark.center(), "select" },
        { mark.topLeft() + QPointF(0.5, 0.5), "select" },
        { mark.bottomRight() - QPointF(0.5, 0.5), "select" },
        { mark.topLeft(), "image" },
        { QPointF(mark.left(), mark.center().y()), "image" },
        { QPointF(mark.center().x(), mark.bottom()), "image" },
        { QPointF(mark.right(), mark.center().y()), "image" },
        { mark.bottomRight() + QPointF(3, 3), "image" },
        { QPointF(10, 60), "image" },
    };
    for (const Case &c : cases) {
        calls.clear();
        cell->onClickImage(c.point);
        EXPECT_EQ(calls, QStringList({ c.expected })) << c.point.x() << "," << c.point.y();
    }
    // Through the window as well.
    calls.clear();
    // A rect without size pins the tap to one exact point, so the real touch path is checked with
    // the same kind of coordinates as the table above.
    tapView(cell->photoImageView(), QRectF(mark.center(), QSizeF(0, 0)));
    tapView(cell->photoImageView(), QRectF(QPointF(10, 60), QSizeF(0, 0)));
    EXPECT_EQ(calls, QStringList({ "select", "image" }));
}

// Two photos are marked in the strip first, so the test can tell replacing from adding: afterwards
// just the three chosen in the album may be left.
TEST_F(PhotoPanelTest, TheAlbumsChoiceReplacesTheStripsAndIsSent)
{
    makePanel();
    tapMark(0);
    tapMark(1);
    tapView(panel->btnAlbum());
    settle();
    EXPECT_EQ(recorder.pushes, 1);
    auto *navigation = dynamic_cast<ui::NavigationController *>(topPresented());
    ASSERT_TRUE(navigation);
    auto *picker = dynamic_cast<LQSelectImageViewController *>(navigation->topViewController());
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->dataSource().size(), 12);
    // The picker opens with nothing chosen despite the two marks in the strip: no count in the
    // title and the preview button switched off.
    EXPECT_EQ(picker->sendBtn().title(), QStringLiteral("发送"));
    EXPECT_FALSE(picker->previewBtn().isUserInteractionEnabled());
    for (int item : { 2, 9, 4 }) {
        auto cell = std::dynamic_pointer_cast<LQSelectImageCollectionViewCell>(
            picker->collectionView().cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
        // The first lookup finds only a cell that is already there; for an item out of view the
        // grid is scrolled and laid out, then asked again.
        if (!cell) {
            picker->collectionView().scrollToItemAtIndexPath(
                ui::IndexPath::forItem(item, 0), ui::CollectionView::ScrollPosition::Top, false);
            window->layoutIfNeeded();
            cell = std::dynamic_pointer_cast<LQSelectImageCollectionViewCell>(
                picker->collectionView().cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
        }
        ASSERT_TRUE(cell) << item;
        tapView(cell->selectBtn());
    }
    EXPECT_EQ(picker->sendBtn().title(), QStringLiteral("发送(3)"));
    EXPECT_EQ(picker->sendBtn().titleColor(), QColor(0x21, 0x22, 0x23));
    basetest::keepSnapshot(ui::snapshot(*window), "album-picker.png");
    tapView(picker->sendBtn());
    settle();
    // The items 2, 9 and 4 are the photos 9, 2 and 7. They are expected in the order they were
    // tapped, not in the order of the grid.
    const QStringList chosen { urls[itemOf(2)], urls[itemOf(9)], urls[itemOf(4)] };
    ASSERT_EQ(recorder.sends.size(), 1u);
    EXPECT_EQ(recorder.sends[0].urls, chosen);
    for (int item : { 2, 9, 4 })
        EXPECT_TRUE(
            panelstest::imageShows(recorder.sends[0].images, urls[itemOf(item)], itemOf(item)))
            << item;
    EXPECT_EQ(panel->selection().selectedImages, chosen);
    EXPECT_EQ(topPresented(), root.get()) << "the picker closes";
}

// The same rule as for the strip, checked on a picker presented on its own with its own finish
// callback.
TEST_F(PhotoPanelTest, AlbumSendReadsAPhotoMarkedBeforeItsThumbnail)
{
    makePanel();
    platform::PhotoLibrary::shared().reset();
    auto picker = std::make_shared<LQSelectImageViewController>();
    QStringList sent;
    QHash<QString, QImage> images;
    picker->setDidFinishSelectImage([&](const QStringList &u, const QHash<QString, QImage> &i) {
        sent = u;
        images = i;
    });
    root->presentViewController(std::make_shared<ui::NavigationController>(picker), false);
    window->layoutIfNeeded(); // cells asked for thumbnails; none has landed
    auto cell = std::dynamic_pointer_cast<LQSelectImageCollectionViewCell>(
        picker->collectionView().cellForItemAtIndexPath(ui::IndexPath::forItem(3, 0)));
    ASSERT_TRUE(cell);
    // Marks and sends by direct calls with no settle() before them, so the picture of item 3,
    // which is photo 8, must be read for the send.
    picker->onClickSelectOfCell(*cell);
    picker->onClickSend();
    ASSERT_EQ(sent, QStringList({ urls[itemOf(3)] }));
    EXPECT_TRUE(panelstest::imageShows(images, urls[itemOf(3)], itemOf(3)));
}

TEST_F(PhotoPanelTest, ACameraPhotoIsSentLastWithTheMarkedOnes)
{
    makePanel();
    tapMark(0);
    tapMark(1);
    tapView(panel->btnCamera());
    settle();
    EXPECT_EQ(recorder.pushes, 1);
    auto *camera = dynamic_cast<ui::ImagePickerController *>(topPresented());
    ASSERT_TRUE(camera);
    camera->pickPicture(0);
    settle();
    ASSERT_EQ(recorder.sends.size(), 1u);
    const QStringList sent = recorder.sends[0].urls;
    ASSERT_EQ(sent.size(), 3);
    // The marked photos keep their order and come first; the new capture is appended and sent
    // along without being marked by hand.
    EXPECT_EQ(sent.mid(0, 2), QStringList({ urls[itemOf(0)], urls[itemOf(1)] }));
    EXPECT_EQ(sent.last(), platform::PhotoLibrary::shared().cameraRoll()->last());
    EXPECT_FALSE(recorder.sends[0].images.value(sent.last()).isNull());
    EXPECT_EQ(topPresented(), root.get());
}

TEST_F(PhotoPanelTest, APreviewClosedWithoutSendingPostsTheSelectionItEdited)
{
    makePanel();
    tapMark(0);
    tapMark(1);
    QVariant posted;
    int posts = 0;
    // The handler writes to local variables by reference, so it has to be removed before the test
    // returns. The fixture's address is the key for both adding and removing it.
    LQNotificationCenter::addNotificationWithObserver(
        this, LQPhotoSelection::kDismissNotification, [&](const LQNotification &n) {
            posted = n.object;
            ++posts;
        });
    tapPhoto(1);
    settle();
    auto *preview = dynamic_cast<LQFullImageViewController *>(topPresented());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->currentPage(), 1);
    preview->onClickSelect(); // unmarks photo 1 in place
    // The panel already sees the change while the preview is still open, because both work on the
    // same selection.
    EXPECT_EQ(panel->selection().selectedImages, QStringList({ urls[itemOf(0)] }));
    preview->onClickBack();
    settle();
    LQNotificationCenter::removeNotificationWithObserver(this);
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(recorder.sends.empty());
    // The notification carries the selection as a plain QVariant. It is turned back into URLs and
    // images here, since a rebuilt panel needs both in order to send.
    const LQPhotoSelection carried = LQPhotoSelection::fromNotificationObject(posted);
    EXPECT_EQ(carried.selectedImages, QStringList({ urls[itemOf(0)] }));
    EXPECT_TRUE(panelstest::imageShows(carried.imageDict, urls[itemOf(0)], itemOf(0)));

    // The input rebuilds the panel with it; its send button shows it at once.
    makePanel();
    panel->setSelection(carried);
    EXPECT_EQ(panel->btnSend().title(), QStringLiteral("发送(1)"));
    EXPECT_TRUE(cellAt(0)->isImageSelected());
}

TEST_F(PhotoPanelTest, ThreeMarkedForALook)
{
    makePanel();
    for (int item : { 0, 1, 2 })
        tapMark(item);
    // Marking scrolled the strip, so it goes back to the start to give the kept picture the same
    // position each time.
    panel->collectionView().setContentOffset(QPointF(0, 0));
    settle();
    keep(*panel, "photo-panel-three-marked.png");
    EXPECT_EQ(panel->btnSend().title(), QStringLiteral("发送(3)"));
}

} // namespace
