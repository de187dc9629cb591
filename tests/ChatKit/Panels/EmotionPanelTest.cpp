/*
 * Checks the emotion panel from its loader to its taps: paging, selection order, the page control,
 * retries and how a cell shows its picture. The panel and its cells get their data through two
 * static loader hooks, which the fixture saves, replaces and puts back. A test scripts the list
 * answers first and builds the panel afterwards, since building it already uses up answers. The
 * loaders answer inside the call, so results can be checked without moving the clock.
 */
#include "PanelsTestSupport.h"

#include "ImageDecoder.h"
#include "LQChatEmotionView.h"
#include "LQEmotionCollectionViewCell.h"

#include "StandinImageMaker.h"

namespace
{

std::shared_ptr<LQExpressionDataModel> emotionNumbered(int n)
{
    auto model = std::make_shared<LQExpressionDataModel>();
    model->epid = QString::number(n);
    model->epname = QStringLiteral("表情%1").arg(n);
    model->reskey = QStringLiteral("emotion/%1.png").arg(n);
    return model;
}

// Numbering starts at 1 while panel entries count from 0, so entry 8 holds the emotion with epid
// 9.
LQModelArray emotionList(int count)
{
    LQModelArray list;
    for (int i = 1; i <= count; ++i)
        list << emotionNumbered(i);
    return list;
}

// A face per key, drawn here: the number on a colour of its own.
QImage emotionPicture(const QString &key)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue comes from the key's length and the character before a four-character extension. For
    // "emotion/7.png" that is (13 * 53 + 55 * 29) % 360 = 124. A key shorter than five characters
    // would index out of range.
    p.setBrush(
        QColor::fromHsv((key.size() * 53 + key.at(key.size() - 5).unicode() * 29) % 360, 140, 250));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(4, 4, 56, 56));
    p.setPen(Qt::black);
    // Cuts the label out of the key: "emotion/7.png" becomes "7.png", then "7".
    p.drawText(image.rect(), Qt::AlignCenter, key.section('/', 1).section('.', 0, 0));
    return image;
}

class EmotionPanelTest : public panelstest::PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        savedLoader = LQChatEmotionView::emotionLoader();
        savedImages = LQEmotionCollectionViewCell::imageLoader();
        // Answers at once with a drawn picture, so cells need neither files nor a network.
        LQEmotionCollectionViewCell::imageLoader()
            = [](ui::ImageView &, const QString &key, ui::WebImageCompletion done) {
                  done(ui::Image(emotionPicture(key)), {}, ui::ImageCacheType::Memory, QUrl());
              };
    }
    void TearDown() override
    {
        // Both hooks are static and outlive the test. The scripted loader also holds this
        // fixture's pointer, so leaving it in place would let a later panel call into a destroyed
        // object.
        LQChatEmotionView::emotionLoader() = savedLoader;
        LQEmotionCollectionViewCell::imageLoader() = savedImages;
        PanelTest::TearDown();
    }
    // Answers each load from the scripted list: a list, or a failure.
    void script(std::vector<std::optional<LQModelArray>> answers)
    {
        // Each load takes the next answer, counted by loads. An empty optional fails, and so does
        // a load past the end of the list, so script({}) fails every time. An empty list is
        // different: it is a successful answer without records.
        LQChatEmotionView::emotionLoader()
            = [this, answers](LQCommonCacheOperate::Lists ok, LQCommonCacheOperate::Failure fail) {
                  const size_t call = loads++;
                  if (call < answers.size() && answers[call])
                      ok(*answers[call]);
                  else
                      fail(QStringLiteral("offline"), -1);
              };
    }
    std::shared_ptr<LQChatEmotionView> makePanel()
    {
        // Sits at the bottom of a 375x667 screen, its top at 667 - 216 = 451. Install the loader
        // before calling this, as the first loads have run by the time it returns.
        auto panel = std::make_shared<LQChatEmotionView>(QRectF(0, 667 - 216, 375, 216));
        root->view()->addSubview(panel);
        window->layoutIfNeeded();
        return panel;
    }

    // Counts loads and also picks the next scripted answer, so it must go back to 0 before a
    // second script in the same test.
    size_t loads = 0;
    LQChatEmotionView::Loader savedLoader;
    LQEmotionCollectionViewCell::Loader savedImages;
};

// Writes into a list owned by the test, which the select callback writes to as well, so the list
// shows who was told first. Set calls before a tap, because it is dereferenced unchecked.
struct EmotionRecorder : LQChatEmotionViewDelegate {
    QStringList *calls = nullptr;
    void emotionView(
        LQChatEmotionView &, const std::shared_ptr<LQExpressionDataModel> &model) override
    {
        *calls << "delegate " + model->epid;
    }
};

// A page has 21 entries, and a partly filled page is padded with null entries. With 25 records the
// data source holds 42 entries, of which 25 to 41 are null; 21 records fill one page exactly, and
// 43 open a third.
TEST_F(EmotionPanelTest, EntriesFillWholePagesRowByRow)
{
    struct Case {
        int records;
        int pages;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 21, 1 }, { 25, 2 }, { 42, 2 }, { 43, 3 } };
    for (const Case &c : cases) {
        loads = 0;
        script({ emotionList(c.records) });
        auto panel = makePanel();
        EXPECT_EQ(int(panel->dataSource().size()), c.pages * LQChatEmotionView::kPageSize)
            << c.records;
        for (size_t i = 0; i < panel->dataSource().size(); ++i)
            EXPECT_EQ(panel->dataSource()[i] != nullptr, int(i) < c.records)
                << c.records << " at " << i;
        EXPECT_EQ(panel->pageControll().isHidden(), c.pages == 0) << c.records;
        EXPECT_EQ(panel->pageControll().numberOfPages(), c.pages) << c.records;
        EXPECT_EQ(panel->emotionCollectionView().numberOfSections(), c.pages) << c.records;
        // Takes the panel off the root view so that the panels of earlier cases don't pile up
        // there.
        panel->removeFromSuperview();
    }

    // Entries 0..6 make the first row; entry 7 starts the second; page two is one grid width on.
    loads = 0;
    script({ emotionList(30) });
    auto panel = makePanel();
    const QRectF first = panel->rectForEntry(0);
    EXPECT_NEAR(panel->rectForEntry(6).top(), first.top(), 0.5);
    EXPECT_GT(panel->rectForEntry(6).left(), panel->rectForEntry(5).left());
    EXPECT_NEAR(panel->rectForEntry(7).left(), first.left(), 0.5);
    EXPECT_GT(panel->rectForEntry(7).top(), first.top());
    EXPECT_NEAR(panel->rectForEntry(21).left() - first.left(),
        panel->emotionCollectionView().frame().width(), 0.5);
    // Grid items run down the columns of three while entries run along the rows of seven. Item 1
    // of page 0 is the second row's first place, entry 7; item 3 of page 1 is the first row's
    // second place, entry 21 + 1 = 22.
    EXPECT_EQ(LQChatEmotionView::entryIndexForItem(ui::IndexPath::forItem(1, 0)), 7);
    EXPECT_EQ(LQChatEmotionView::entryIndexForItem(ui::IndexPath::forItem(3, 1)), 22);
}

TEST_F(EmotionPanelTest, ATapReportsToTheDelegateThenTheCallbackAndABlankReportsNothing)
{
    script({ emotionList(30) });
    auto panel = makePanel();
    QStringList calls;
    EmotionRecorder recorder;
    recorder.calls = &calls;
    panel->setDelegate(&recorder);
    panel->setEmotionSelectHandler([&](const std::shared_ptr<LQExpressionDataModel> &model) {
        calls << "callback " + model->epid;
    });
    tapView(*panel, panel->rectForEntry(8));
    EXPECT_EQ(calls, QStringList({ "delegate 9", "callback 9" }));

    // Page two: its blank entries (30 onwards) are no emotions.
    panel->pageControll().setCurrentPage(1);
    // Scrolls the grid to the page just set on the control. Without it, page two's entries
    // wouldn't be under the taps that follow.
    panel->onChangePageControll();
    window->layoutIfNeeded();
    calls.clear();
    tapView(*panel, panel->rectForEntry(21));
    EXPECT_EQ(calls, QStringList({ "delegate 22", "callback 22" }));
    calls.clear();
    // Page two covers entries 21 to 41, but 30 records end at entry 29, so entry 35 is padding.
    tapView(*panel, panel->rectForEntry(35));
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
}

// The page is the offset divided by the grid width, rounded to the nearest whole: 0.49 widths stay
// on page 0, 0.5 already counts as page 1, and 1.2 falls back to 1. Fifty records give three
// pages, so an offset of two widths is a real page.
TEST_F(EmotionPanelTest, ThePageControlFollowsTheOffsetAndMovesIt)
{
    script({ emotionList(50) });
    auto panel = makePanel();
    auto &grid = panel->emotionCollectionView();
    const qreal width = grid.frame().width();
    struct Case {
        qreal offset;
        int page;
    } cases[] = { { 0, 0 }, { width * 0.49, 0 }, { width * 0.5, 1 }, { width * 1.2, 1 },
        { width * 2, 2 } };
    for (const Case &c : cases) {
        grid.setContentOffset(QPointF(c.offset, 0));
        EXPECT_EQ(panel->pageControll().currentPage(), c.page) << c.offset;
    }
    // The other direction: the page set on the control decides the offset, and page 1 lands
    // exactly one width in.
    panel->pageControll().setCurrentPage(1);
    panel->onChangePageControll();
    EXPECT_EQ(grid.contentOffset(), QPointF(width, 0));
}

// The clock isn't moved between building the panel and counting, so the retries can't depend on a
// delay. Three failures and then a success make four loads, and the five records are padded to one
// page of 21.
TEST_F(EmotionPanelTest, FailedLoadsAreRetriedAtOnceThreeTimes)
{
    script({ std::nullopt, std::nullopt, std::nullopt, emotionList(5) });
    auto shown = makePanel();
    EXPECT_EQ(loads, 4u);
    EXPECT_EQ(shown->dataSource().size(), 21u);

    loads = 0;
    logLines.clear();
    // With no answers scripted, the first load and its three retries fail. Each of the four
    // failures is logged, the retry count stops at 3 and the data source stays empty.
    script({});
    auto empty = makePanel();
    EXPECT_EQ(loads, 4u);
    EXPECT_EQ(empty->retryTimes(), 3);
    EXPECT_TRUE(empty->dataSource().empty());
    EXPECT_EQ(logLines.filter(QStringLiteral("获取表情热更新失败：offline")).size(), 4);
}

TEST_F(EmotionPanelTest, AnEmptyListHidesThePageControlAndShowsNothing)
{
    script({ LQModelArray() });
    auto panel = makePanel();
    EXPECT_TRUE(panel->pageControll().isHidden());
    EXPECT_TRUE(panel->emotionCollectionView().visibleCells().empty());
}

TEST_F(EmotionPanelTest, AnAnimatedEmotionShowsItsFirstFrameAndAFailedKeyLeavesTheCellEmpty)
{
    // The stand-in's animated emotion, handed over as the image loader hands downloads.
    const QByteArray gif = StandinImageMaker::pngForKey(QStringLiteral("emotion/30.gif"));
    const auto frames = ui::ImageDecoder::decodeFrames(gif);
    ASSERT_GE(frames.images.size(), 2);
    // If the first two frames were alike, the comparison below couldn't tell which of them the
    // cell shows.
    ASSERT_NE(frames.images[0].bitmap(), frames.images[1].bitmap());
    // Replaces the fixture's drawing loader for this test: the .gif key gets the decoded
    // animation, and other keys get a null image with an error.
    LQEmotionCollectionViewCell::imageLoader()
        = [gif](ui::ImageView &, const QString &key, ui::WebImageCompletion done) {
              if (key.endsWith(".gif"))
                  done(ui::ImageDecoder::decode(gif), {}, ui::ImageCacheType::None, QUrl());
              else
                  done(ui::Image(), QStringLiteral("404"), ui::ImageCacheType::None, QUrl());
          };
    LQEmotionCollectionViewCell cell(QRectF(0, 0, 50, 50));
    cell.setupWithImageKey(QStringLiteral("emotion/30.gif"));
    // Both sides are converted to one pixel format, so the comparison is about the picture and not
    // about how it is stored.
    EXPECT_EQ(cell.emotionImageView().image().bitmap().convertToFormat(QImage::Format_ARGB32),
        frames.images[0].bitmap().convertToFormat(QImage::Format_ARGB32));
    EXPECT_FALSE(cell.emotionImageView().isAnimating());

    logLines.clear();
    // The same cell is used again on purpose: it still shows the first frame, which must go when
    // the new key fails.
    cell.setupWithImageKey(QStringLiteral("emotion/missing.png"));
    EXPECT_TRUE(cell.emotionImageView().image().isNull());
    EXPECT_EQ(logLines.filter(QStringLiteral("获取表情数据失败")).size(), 1);
}

// The pictures are kept for a person to look at; the only thing checked here is that the control
// stands on page 1 before the second one is taken.
TEST_F(EmotionPanelTest, FirstAndLastPagesForALook)
{
    // The stand-in's own pictures, as the demo shows them.
    LQEmotionCollectionViewCell::imageLoader()
        = [](ui::ImageView &, const QString &key, ui::WebImageCompletion done) {
              done(ui::ImageDecoder::decode(StandinImageMaker::pngForKey(key)), {},
                  ui::ImageCacheType::None, QUrl());
          };
    script({ emotionList(30) });
    auto panel = makePanel();
    keep(*panel, "emotion-panel-first-page.png");
    panel->pageControll().setCurrentPage(1);
    panel->onChangePageControll();
    window->layoutIfNeeded();
    EXPECT_EQ(panel->pageControll().currentPage(), 1);
    keep(*panel, "emotion-panel-last-page.png");
}

} // namespace
