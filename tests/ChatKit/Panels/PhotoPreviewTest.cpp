/*
 * Tests the full-size preview that pages through photos and edits a selection it shares with its
 * opener. A test fills the selection, opens the preview at an index, pages by setting the content
 * offset in steps of 375, the screen's width, and reads the outcome from the selection or from the
 * recorded closes. Edits take effect in the selection at once, whereas the close handler
 * additionally tells whether the user sent or just went back. The last test checks a single page's
 * geometry without opening the preview.
 */
#include "PanelsTestSupport.h"

#include "LQFullImageCollectionViewCell.h"
#include "LQFullImageViewController.h"

namespace
{

class PhotoPreviewTest : public panelstest::PanelTest
{
protected:
    // Set the selection before calling this, as the preview works on the same object and not on a
    // copy. It returns once the opening animation has ended.
    std::shared_ptr<LQFullImageViewController> open(const std::vector<QString> &pages, int index)
    {
        QStringList list(pages.begin(), pages.end());
        auto preview
            = LQFullImageViewController::fullImageControllerWithDataSource(list, selection, index);
        preview->setMaxSelectNumber(LQPhotoSelection::kMaxSelectNumber);
        preview->setDismissHandler([this](const LQPhotoSelectionPtr &edited, bool isSend) {
            // Stores a copy of the URLs at the moment of closing, together with the send flag.
            closes.push_back({ edited->selectedImages, isSend });
        });
        root->presentViewController(preview, true);
        settle();
        return preview;
    }
    // The select button has a background image only while the photo shown is marked, so its
    // presence stands for the mark.
    bool markShown(LQFullImageViewController &preview) const
    {
        return !preview.selectBtn().backgroundImage().isNull();
    }

    LQPhotoSelectionPtr selection = std::make_shared<LQPhotoSelection>();
    std::vector<std::pair<QStringList, bool>> closes;
};

TEST_F(PhotoPreviewTest, OpensAtItsIndexWithTheMarkOfThatPhoto)
{
    const auto urls = album->addMany(8, { 300, 400 });
    selection->selectedImages = { urls[5] };
    auto preview = open(urls, 5);
    EXPECT_EQ(preview->currentPage(), 5);
    EXPECT_TRUE(
        albumtest::showsColor(preview->shownImage(5).bitmap(), albumtest::AlbumFolder::colorOf(5)));
    EXPECT_TRUE(markShown(*preview));
    // Page 4 starts at 4 * 375 = 1500. Paging there must refresh the mark, because the selection
    // holds photo 5 alone.
    preview->collectionView().setContentOffset(QPointF(4 * 375, 0));
    EXPECT_FALSE(markShown(*preview)) << "the fifth photo is not marked";

    // Bars come in on the first tap.
    EXPECT_FALSE(preview->isbarViewDisplay());
    preview->collectionView().setContentOffset(QPointF(5 * 375, 0));
    tapView(*preview->view(), QRectF(180, 300, 1, 1));
    // The bars slide in, so their positions are read after the animation and its last frame have
    // passed.
    advance(LQFullImageViewController::kBarAnimationMs + basetest::kLastFrameMs);
    EXPECT_TRUE(preview->isbarViewDisplay());
    EXPECT_EQ(preview->topBarView().frame().top(), 0);
    EXPECT_EQ(preview->bottomBarView().frame().bottom(), 667);
    EXPECT_EQ(preview->sendBtn().title(), QStringLiteral("发送(1)"));
    keep(*preview->view(), "photo-preview-bars.png");
}

// Only a photo whose sides differ by more than 3:1 keeps its full resolution. 4000x1000 is 4:1 and
// 600x2400 is 1:4, so both stay whole; 3000x1000 is exactly 3:1 and is scaled to fit the screen,
// for example to 750x250 on a screen 750 pixels wide.
TEST_F(PhotoPreviewTest, LongPhotosAreShownFromTheirFullResolution)
{
    struct Case {
        QSize size;
        QSize shownPixels;
    } cases[] = {
        { { 4000, 1000 }, { 4000, 1000 } }, // wider than 3:1
        { { 3000, 1000 },
            platform::PhotoLibrary::fullScreenPixels().width() >= 3000
                ? QSize(3000, 1000)
                : QSize(3000, 1000)
                      .scaled(platform::PhotoLibrary::fullScreenPixels(), Qt::KeepAspectRatio) },
        { { 600, 2400 }, { 600, 2400 } }, // taller than 3:1
    };
    std::vector<QString> urls;
    for (int i = 0; i < int(std::size(cases)); ++i)
        urls.push_back(album->add(cases[i].size, albumtest::AlbumFolder::colorOf(i)));
    auto preview = open(urls, 0);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        preview->collectionView().setContentOffset(QPointF(i * 375, 0));
        window->layoutIfNeeded();
        settle();
        EXPECT_EQ(preview->shownImage(i).bitmap().size(), cases[i].shownPixels) << i;
        // The image stored for sending has the same size as the one shown, though none of these
        // photos is marked.
        EXPECT_EQ(selection->imageDict.value(urls[i]).size(), cases[i].shownPixels) << i;
    }
}

TEST_F(PhotoPreviewTest, MarkingFollowsTheLimitAndIsIgnoredDuringADrag)
{
    const auto urls = album->addMany(8);
    selection->selectedImages = { urls[0], urls[1], urls[2], urls[3], urls[4], urls[5] };
    auto preview = open(urls, 6);
    // Six photos are marked and page 6 is not, so this would be the seventh.
    preview->onClickSelect();
    EXPECT_EQ(toastText(), QStringLiteral("最多选择6张图片"));
    EXPECT_EQ(selection->selectedImages.size(), 6);

    preview->collectionView().setContentOffset(QPointF(5 * 375, 0));
    window->touchDown(1, QPointF(200, 300));
    window->touchMove(1, QPointF(150, 300));
    window->touchMove(1, QPointF(100, 300));
    // Without a drag really under way, the next check would prove nothing. Page 5 is marked, so a
    // click that got through would drop the count to 5.
    ASSERT_TRUE(preview->collectionView().isDragging());
    preview->onClickSelect();
    EXPECT_EQ(selection->selectedImages.size(), 6) << "a tap during a drag changed the selection";
    window->touchUp(1, QPointF(100, 300));
    settle();

    // The released drag may have come to rest on another page, so the test returns to page 5
    // before clicking again.
    preview->collectionView().setContentOffset(QPointF(5 * 375, 0));
    preview->onClickSelect();
    EXPECT_EQ(selection->selectedImages.size(), 5);
    // Marks the photo again: it goes to the end of the selection, and its image is stored with it.
    preview->onClickSelect();
    EXPECT_EQ(selection->selectedImages.last(), urls[5]);
    EXPECT_TRUE(albumtest::showsColor(
        selection->imageDict.value(urls[5]), albumtest::AlbumFolder::colorOf(5)));
}

// Going back doesn't undo anything: the handler gets the selection with photo 2 already unmarked,
// and the flag says that nothing was sent.
TEST_F(PhotoPreviewTest, GoingBackHandsOverTheEditedSelectionWithoutSending)
{
    const auto urls = album->addMany(4);
    selection->selectedImages = { urls[1], urls[2] };
    auto preview = open(urls, 2);
    preview->onClickSelect();
    EXPECT_EQ(selection->selectedImages, QStringList({ urls[1] })) << "edited in place";
    preview->onClickBack();
    settle();
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].first, QStringList({ urls[1] }));
    EXPECT_FALSE(closes[0].second);
    EXPECT_EQ(topPresented(), root.get());
}

TEST_F(PhotoPreviewTest, SendingNothingStaysWithAToast)
{
    const auto urls = album->addMany(2);
    auto preview = open(urls, 0);
    // With nothing marked, sending shows a toast and leaves the preview open. The same call closes
    // it once the photo is marked.
    preview->onClickSend();
    EXPECT_EQ(toastText(), QStringLiteral("还没选中任何图片哦！"));
    EXPECT_TRUE(closes.empty());
    preview->onClickSelect();
    preview->onClickSend();
    settle();
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_TRUE(closes[0].second);
}

// A picture is scaled to the width of 375, and the page is at least 667 high. 750x500 would be 250
// high and gets 667, 750x1334 fits exactly, and 300x1200 becomes 1200 * 375 / 300 = 1500. The
// content size equals the frame, so just the last one has something to scroll.
TEST_F(PhotoPreviewTest, APageFillsTheWidthAndScrollsOnlyWhenTaller)
{
    LQFullImageCollectionViewCell cell(QRectF(0, 0, 375, 667));
    struct Case {
        QSize pixels;
        qreal height;
    } cases[] = { { { 750, 500 }, 667 }, { { 750, 1334 }, 667 }, { { 300, 1200 }, 1500 } };
    for (const Case &c : cases) {
        QImage image(c.pixels, QImage::Format_RGB32);
        image.fill(Qt::gray);
        cell.setupFullImage(ui::Image(image));
        EXPECT_EQ(cell.fullImageView().frame(), QRectF(0, 0, 375, c.height)) << c.pixels.height();
        EXPECT_EQ(cell.scrollView().contentSize(), QSizeF(375, c.height)) << c.pixels.height();
    }
}

} // namespace
