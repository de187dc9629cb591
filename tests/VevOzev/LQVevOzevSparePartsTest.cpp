// The spare room cells, segment bar and waterfall layout of the rooms tab,
// on the hand clock.
#include "Button.h"
#include "CollectionView.h"
#include "CollectionViewDataSource.h"
#include "ImageView.h"
#include "LQCacheDataShare.h"
#include "LQCollectionViewWaterfallLayout.h"
#include "LQImageAddress.h"
#include "LQLevelDataModel.h"
#include "LQLiveAnimateImageView.h"
#include "LQRadioButton.h"
#include "LQVevOzevCollectionViewCell.h"
#include "LQVevOzevHomeCollectionViewCell.h"
#include "LQVevOzevHomeTableView.h"
#include "LQVevOzevSegmentView.h"
#include "LQVevOzevStyle.h"
#include "LQVevOzevTableViewCell.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "Settings.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "TableView.h"
#include "TestSupport.h"
#include "WebImageManager.h"
#include "Window.h"

namespace
{

// Checks the spare cells, the segment bar and the waterfall layout, first by their state and at
// the end by the pixels they draw. The tests build rooms with room(), give them to cells and read
// back texts, colours, visibility and frames. Where something moves, advance() runs the hand clock
// past the animation before the result is read. The level colours come from a shared store that
// SetUp fills, so the expected name colours depend on the entries made there. The shared animator
// and that store are reset both before and after each test.
class LQVevOzevSparePartsTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        ui::LayerAnimator::shared().reset();
        LQCacheDataShare::resetShareStore();
        LQModelArray levels;
        // Only levels 12 and 20 get an entry; the colour test relies on 0 and 7 having none. The
        // colours are stored without the leading "#".
        for (const auto &[level, color] :
            { std::pair { "12", "ff6600" }, std::pair { "20", "ffffff" } })
            levels << LQBaseModel::initWithJsonDict<LQLevelDataModel>(
                QVariantMap { { "level", level }, { "color", color }, { "icon", "lv.png" } });
        LQCacheDataShare::shareStore()->setLevelModelArray(levels);
    }
    // Runs while the window member and the views added to it still exist, since the fixture's
    // members are destroyed only after it. The resets keep running animations and the level
    // entries from reaching the next test.
    void TearDown() override
    {
        ui::LayerAnimator::shared().reset();
        LQCacheDataShare::resetShareStore();
        ClockTest::TearDown();
    }
    // Builds a room from defaults, with the given fields replacing those of the same key. The
    // defaults leave out haveMC, sex, age, city, level and lev, so a test that passes nothing sees
    // how a cell treats absent values.
    static std::shared_ptr<LQVevOzevAnchorModel> room(const QVariantMap &fields)
    {
        QVariantMap all { { "roomId", "10201" }, { "uid", "10201" }, { "nickname", "小鹿" },
            { "roomName", "小鹿的包房" }, { "face", "face/10201.jpg" },
            { "faceimg", "room/40001.jpg" }, { "introduce", "今晚唱歌" }, { "hot", "36" } };
        for (auto it = fields.begin(); it != fields.end(); ++it)
            all.insert(it.key(), it.value());
        return LQBaseModel::initWithJsonDict<LQVevOzevAnchorModel>(all);
    }
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

// Items of section 0 with the heights given, for the waterfall.
class WaterfallItems : public ui::CollectionViewDataSource
{
public:
    // Set before reloadData(), as the layout learns the number of items from here. The cells are
    // bare because only their frames are tested.
    int count = 0;
    int numberOfItemsInSection(ui::CollectionView &, int) override { return count; }
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &) override
    {
        return std::make_shared<ui::CollectionViewCell>();
    }
};

TEST_F(LQVevOzevSparePartsTest, TheWaterfallPutsEachItemUnderTheHighestColumnBottom)
{
    struct Case {
        const char *name;
        std::vector<qreal> heights; // empty: no height block
        int count;
        std::vector<QPointF> origins;
        qreal contentHeight;
    };
    // Insets of 10 at both sides and two gaps of 10 leave 280 of the 320, about 93.33 for each
    // column.
    const qreal w = (320 - 20 - 20) / 3.0;
    // A column's next free place is its last bottom plus a gap of 10. In the last case the first
    // three items leave 120, 60 and 90, so item 3 goes to the middle at 60 and raises it to 100,
    // and item 4 goes to the right at 90 and ends at 130. The content height is the largest of
    // these plus the lower inset, 140. Without a height block items have height 0, so the fourth
    // lands at 20; with no items the two insets remain.
    const Case cases[] = {
        { "no items", { 50 }, 0, {}, 20 },
        { "no height block", {}, 4, { { 10, 10 }, { 20 + w, 10 }, { 30 + 2 * w, 10 }, { 10, 20 } },
            30 + 10 },
        { "three columns, then the lowest bottom", { 100, 40, 70, 30, 30 }, 5,
            { { 10, 10 }, { 20 + w, 10 }, { 30 + 2 * w, 10 }, { 20 + w, 60 }, { 30 + 2 * w, 90 } },
            130 + 10 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = std::make_shared<LQCollectionViewWaterfallLayout>();
        if (!c.heights.empty())
            layout->heightBlock = [&c](const ui::IndexPath &path, qreal width) {
                EXPECT_NEAR(width, (320 - 20 - 20) / 3.0, 0.001);
                return c.heights.at(size_t(path.row));
            };
        WaterfallItems items;
        items.count = c.count;
        auto grid = std::make_shared<ui::CollectionView>(QRectF(0, 0, 320, 480), layout);
        grid->setDataSource(&items);
        grid->reloadData();
        layout->prepareLayout();
        // A layout that added to its old attributes would return twice the count here, and the
        // size check below would stop the test.
        layout->prepareLayout(); // twice: still one set of attributes
        // The rectangle is empty and all items are still expected, so this layout returns its
        // attributes without filtering them by area.
        const auto all = layout->layoutAttributesForElementsInRect({});
        ASSERT_EQ(all.size(), c.origins.size());
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_NEAR(all[i].frame.x(), c.origins[i].x(), 0.01) << i;
            EXPECT_NEAR(all[i].frame.y(), c.origins[i].y(), 0.01) << i;
            EXPECT_NEAR(all[i].frame.width(), w, 0.01) << i;
        }
        EXPECT_NEAR(layout->collectionViewContentSize().height(), c.contentHeight, 0.01);
        EXPECT_EQ(layout->collectionViewContentSize().width(), 320);
        // The grid was given the address of a local object, so it is detached before that object
        // goes out of scope at the end of the pass.
        grid->setDataSource(nullptr);
    }
}

TEST_F(LQVevOzevSparePartsTest, TheSpareRoomCellFillsItsRecordsDefaults)
{
    struct Case {
        const char *name;
        QVariantMap fields;
        QString sex;
        QColor sexColor;
        QString age;
        bool live;
        qreal sexSpace;
    };
    const QColor pink("#ff86c2");
    const QColor blue("#6fc6fd");
    // An age of "0" counts as unknown and shows nothing, not "0岁". With no sex the text is empty
    // and its space shrinks to 0, though the colour is still pink. A missing haveMC is treated
    // like "0".
    const Case cases[] = {
        { "woman, live", { { "sex", "0" }, { "age", "22" }, { "city", "杭州" }, { "haveMC", "1" } },
            "美女", pink, "22岁", true, LQVevOzevTableViewCell::kSexSpace },
        { "man, not live",
            { { "sex", "1" }, { "age", "0" }, { "city", "上海" }, { "haveMC", "0" } }, "帅哥", blue,
            "", false, LQVevOzevTableViewCell::kSexSpace },
        { "nothing known", {}, "", pink, "", false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = std::make_shared<LQVevOzevTableViewCell>();
        const auto model = room(c.fields);
        cell->setModel(model);
        EXPECT_EQ(cell->userSex().text(), c.sex);
        EXPECT_EQ(cell->userSex().textColor(), c.sexColor);
        EXPECT_EQ(cell->userAge().text(), c.age);
        EXPECT_EQ(!cell->isOnline().isHidden(), c.live);
        EXPECT_EQ(cell->isOnline().isAnimating(), c.live);
        EXPECT_EQ(cell->sexSpaceToHeaderView(), c.sexSpace);
        // Compared with the model and not with the row, because the last case gives no city and
        // the cell must show whatever the record holds.
        EXPECT_EQ(cell->cityName().text(), model->city);
        EXPECT_EQ(model->lev, "1") << "no level number: 1";
        EXPECT_EQ(cell->hotCount().text(), "36");
    }
}

TEST_F(LQVevOzevSparePartsTest, TheSpareRoomCellColoursTheNameByLevel)
{
    struct Case {
        const char *level;
        QColor color;
    };
    // Levels 12 and 20 have entries, and 20's white is replaced by black. Level 0 has no entry
    // either, yet it gives black and not the default that 7 gets, so the two cases must stay
    // apart.
    const Case cases[] = {
        { "12", QColor("#ff6600") },
        { "20", QColor("#000000") }, // white would not show on the white strip
        { "0", Qt::black },
        { "7", QColor("#212223") }, // no entry: the default, not the previous room's
    };
    // One cell takes all the rows in turn, as a reused table cell would, so a colour left over
    // from the row before would show up as a failure.
    auto cell = std::make_shared<LQVevOzevTableViewCell>();
    for (const Case &c : cases) {
        cell->setModel(room({ { "level", c.level } }));
        EXPECT_EQ(cell->roomName().textColor(), c.color) << c.level;
    }
}

TEST_F(LQVevOzevSparePartsTest, TheHomeTableAndItsCardsRegisterTheSpareCell)
{
    auto table = std::make_shared<LQVevOzevHomeTableView>(
        QRectF(0, 0, 375, 578), LQRoomListSource::make(LQHttpParamsModel::Hot));
    // The cast succeeds only if the table makes this very class for "wholeCell"; a plain cell or
    // none at all would give a null pointer.
    EXPECT_TRUE(std::dynamic_pointer_cast<LQVevOzevTableViewCell>(
        table->dequeueReusableCell("wholeCell", { 0, 0 })));

    auto home = std::make_shared<LQVevOzevHomeCollectionViewCell>(QRectF(0, 0, 120, 160));
    home->setModel(room({ { "haveMC", "1" }, { "lev", "9" } }));
    EXPECT_FALSE(home->onLineView().isHidden());
    EXPECT_TRUE(home->onLineView().isAnimating());
    EXPECT_EQ(home->levBtn().title(ui::Control::Normal), "9");
    // The same cell gets a second room, so the mark has to be taken down again. Here "2" is not
    // live, unlike on the grid card LQLastedCollectionViewCell, which shows its mark for "2".
    home->setModel(room({ { "haveMC", "2" } }));
    EXPECT_TRUE(home->onLineView().isHidden());

    auto grow = std::make_shared<LQVevOzevCollectionViewCell>(QRectF(0, 0, 120, 160));
    grow->setAnchor(room({ { "haveMC", "0" } }));
    grow->layoutIfNeeded();
    // The hot text is filled in even though its label is hidden for a room that is not live, so
    // text and visibility are checked apart.
    EXPECT_EQ(grow->hotCountLb().text(), "36°C");
    EXPECT_TRUE(grow->hotCountLb().isHidden());
    EXPECT_TRUE(grow->isOnMc().isHidden());
    EXPECT_EQ(grow->roomNameLb().alpha(), 0) << "the texts wait for the face to grow";
    // The face starts as a point in the middle of the 120 by 160 card, and the growth begins from
    // there.
    EXPECT_EQ(grow->faceImageView().frame(), QRectF(60, 80, 0, 0));
}

TEST_F(LQVevOzevSparePartsTest, TheGridCardGrowsAFaceUnlessTheLoaderHadItInMemory)
{
    // Set before the cache key is built and before the cards get their rooms, so that both work
    // out addresses from the same base. No picture is expected to load from it: the fresh card
    // needs its fetch to fail.
    platform::Settings::shared().set("image-base", "http://127.0.0.1:1/comm/");
    // The card asks for the key's address by the loader's rule: a picture kept
    // under that address shows at once, a doubled "/comm" would miss it.
    QImage red(20, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const ui::Image kept(red);
    ui::WebImageManager::shared().imageCache().storeInMemory(
        kept, ui::WebImageManager::cacheKey(LQImageAddress::urlWithSubURLString("room/kept.jpg")));

    auto keptCard = std::make_shared<LQVevOzevCollectionViewCell>(QRectF(0, 0, 120, 160));
    auto freshCard = std::make_shared<LQVevOzevCollectionViewCell>(QRectF(0, 0, 120, 160));
    for (const auto &card : { keptCard, freshCard }) {
        window->addSubview(card);
        card->layoutIfNeeded();
    }
    keptCard->setAnchor(room({ { "faceimg", "room/kept.jpg" } }));
    freshCard->setAnchor(room({ { "faceimg", "room/missing.jpg" } }));
    const auto &animator = ui::LayerAnimator::shared();
    // The fetch ends in its own time, so the test waits for the growth to start and not for a
    // fixed span. It is also an assertion because the checks after it mean nothing if no growth
    // began.
    ASSERT_TRUE(pumpUntil([&] { return animator.hasAnimations(freshCard->faceImageView()); }))
        << "a picture that had to be fetched (here: failed) grows";
    EXPECT_TRUE(keptCard->defaultImageView().image() == kept);
    // Read only after the fresh card has begun to grow, so the kept card, which got its room
    // first, has had its chance to start too.
    EXPECT_FALSE(animator.hasAnimations(keptCard->faceImageView()));

    // Long enough for the growth and then the texts, which begin only when the growth is over.
    advance(600 + 500 + 50);
    EXPECT_EQ(freshCard->roomNameLb().alpha(), 1) << "the texts come in after the growth";
    EXPECT_EQ(keptCard->roomNameLb().alpha(), 0) << "nothing grew: the texts stay out";
    // The image cache is shared, so the red picture would otherwise stay in memory for later
    // tests.
    ui::WebImageManager::shared().imageCache().clearMemory();
}

TEST_F(LQVevOzevSparePartsTest, TheSegmentBarMovesItsMarkerForSegmentsOnly)
{
    auto bar = std::make_shared<LQVevOzevSegmentView>(QRectF(0, 64, 375, 44));
    window->addSubview(bar);
    bar->layoutIfNeeded();
    QList<int> told;
    bar->clickBtnBlock = [&](int tag) { told << tag; };
    const qreal width = bar->segment(0).frame().width();
    // Both measures are taken before anything moves; the later positions are counted from here in
    // whole segment widths, 2 for segment 2 and 4 for segment 4.
    const qreal hotCentre = bar->narrow().center().x();
    EXPECT_TRUE(bar->segment(0).isSelected());
    EXPECT_EQ(bar->searchBtn().frame(), QRectF(337, 6, 32, 32));

    // The search button goes through the same handler as the segments and is reported with its tag
    // 5, which is why the list below reads 5, 2. It must change neither the marker nor the
    // selection.
    bar->clickOnSegment(bar->searchBtn());
    EXPECT_EQ(bar->narrow().center().x(), hotCentre) << "the search button is no segment";
    EXPECT_TRUE(bar->segment(0).isSelected());
    bar->clickOnSegment(bar->segment(2));
    advance(400);
    bar->layoutIfNeeded();
    EXPECT_NEAR(bar->narrow().center().x(), hotCentre + 2 * width, 0.01);
    EXPECT_TRUE(bar->segment(2).isSelected());
    EXPECT_FALSE(bar->segment(0).isSelected());
    EXPECT_EQ(told, (QList<int> { 5, 2 }));
    EXPECT_EQ(bar->seleIndex(), 2);

    // 5 is the search button's tag and no segment, so setting it leaves the tag at 2. Setting 4
    // moves the marker, but the block is not called and the list keeps its two entries.
    bar->setSeleIndex(5);
    EXPECT_EQ(bar->seleBtnTag(), 2);
    bar->setSeleIndex(4);
    advance(400);
    bar->layoutIfNeeded();
    EXPECT_NEAR(bar->narrow().center().x(), hotCentre + 4 * width, 0.01);
    EXPECT_EQ(bar->seleIndex(), 2) << "set from code: no report";
    EXPECT_TRUE(bar->segment(0).isSelected()) << "the bar shows the hot segment selected";
    EXPECT_EQ(told.size(), 2);
}

// How many pixels of the view's area in the picture are near the colour.
int pixelsNear(const QImage &shot, qreal scale, const ui::View &view, const QColor &colour)
{
    // Takes the view's place in the window and scales it to picture pixels. The rounding goes
    // outwards to whole pixels, and the clipping keeps pixelColor() inside the picture; a view
    // wholly outside it gives an empty area and a count of 0.
    const QRect area = QRectF(
        view.convertRectTo(view.bounds(), nullptr).topLeft() * scale, view.bounds().size() * scale)
                           .toAlignedRect()
                           .intersected(shot.rect());
    int near = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The sum is compared before it is added, so each pixel counts as 0 or 1. The
            // tolerance admits slightly blended edges: (255, 110, 20) against #ff6600 differs by 0
            // + 8 + 20 = 28 and counts, while white differs by 408 and does not.
            near += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 40;
        }
    return near;
}

// The spare cells, the cards and the segment bar drawn together: each shows
// what it holds (the picture is also written for a look).
TEST_F(LQVevOzevSparePartsTest, TheSparePartsDrawWhatTheyHold)
{
    const QColor background("#F4F4F4");
    window->setBackgroundColor(background);
    auto cell = std::make_shared<LQVevOzevTableViewCell>();
    cell->setFrame({ 0, 20, 375, 330 });
    cell->setModel(room({ { "sex", "0" }, { "age", "22" }, { "city", "杭州" }, { "haveMC", "1" },
        { "level", "12" }, { "lev", "12" } }));
    window->addSubview(cell);
    // The two cards have the same size and height on the page and differ in haveMC, which the
    // comparison of their marks below needs.
    const QList<QVariantMap> cards { { { "haveMC", "1" }, { "lev", "18" } },
        { { "haveMC", "0" }, { "lev", "3" }, { "nickname", "木木" } } };
    std::vector<std::shared_ptr<LQVevOzevHomeCollectionViewCell>> homes;
    for (int i = 0; i < cards.size(); ++i) {
        auto home = std::make_shared<LQVevOzevHomeCollectionViewCell>(
            QRectF(10 + i * 125, 360, 115, 150));
        home->setModel(room(cards[i]));
        window->addSubview(home);
        homes.push_back(home);
    }
    auto grow = std::make_shared<LQVevOzevCollectionViewCell>(QRectF(260, 360, 105, 150));
    grow->setAnchor(room({ { "haveMC", "1" } }));
    window->addSubview(grow);
    // Called directly to end the growth, so the texts come in without waiting for a picture to
    // load.
    grow->animationDidStop(true);
    auto bar = std::make_shared<LQVevOzevSegmentView>(QRectF(0, 530, 375, 44));
    window->addSubview(bar);
    bar->clickOnSegment(bar->segment(1));
    // Lets the marker and the texts finish moving; the layout and the animator are then brought up
    // to date, as the snapshot draws the views as they stand at that moment.
    advance(600);
    window->layoutIfNeeded();
    ui::LayerAnimator::shared().update();
    constexpr qreal scale = 2;
    const QImage shot = ui::snapshot(*window, scale);
    lqtest::saveSnapshot(shot, "vevozev-spare-cells");

    EXPECT_GT(pixelsNear(shot, scale, cell->userSex(), QColor("#ff86c2")), 10)
        << "the woman's sex in pink";
    EXPECT_GT(pixelsNear(shot, scale, cell->roomName(), QColor("#ff6600")), 10)
        << "the name in the colour of level 12";
    // The live card's mark is drawn; the same place on the other card shows none.
    const auto areaOf = [&](const ui::View &view, qreal dx) {
        const QRectF r = view.convertRectTo(view.bounds(), nullptr).translated(dx, 0);
        return shot.copy(QRectF(r.topLeft() * scale, r.size() * scale).toAlignedRect());
    };
    const ui::View &mark = homes[0]->onLineView();
    // The second card stands 125 to the right, so shifting the mark's area by that much lands on
    // the same spot of the other card.
    EXPECT_NE(areaOf(mark, 0), areaOf(mark, homes[1]->frame().x() - homes[0]->frame().x()));
    EXPECT_GT(pixelsNear(shot, scale, grow->roomNameLb(), Qt::white), 10)
        << "the grown card's name is in, white over its picture";
    // The marker stands under the segment picked.
    const QRectF marker = bar->narrow().convertRectTo(bar->narrow().bounds(), nullptr);
    const QRectF picked = bar->segment(1).convertRectTo(bar->segment(1).bounds(), nullptr);
    EXPECT_NEAR(marker.center().x(), picked.center().x(), 1);
    // The size is in points and the count in pixels, so the area is multiplied by the scale twice.
    // Half of it is enough, which leaves room for soft or rounded edges.
    EXPECT_GT(pixelsNear(shot, scale, bar->narrow(), LQVevOzevStyle::kSelectedTitle),
        marker.width() * marker.height() * scale * scale / 2)
        << "the marker is drawn in the selected colour";
}

} // namespace
