/*
 * Tests red packet bags from their spring onto the screen to the list of who grabbed what. One
 * kind of bag sends its own grab and settles by the reply's code; the other hands taps to its
 * owner, who sets the result. Both can turn into the list view, which asks for its details as it
 * is built. Requests collect in grabs and details, and a test answers one by running its success
 * or failure. Movements are animated, so checks of the resting state come after settle, while some
 * checks read the state before it on purpose.
 */
#include "ActivityTestSupport.h"
#include "Button.h"
#include "Image.h"
#include "LQButton.h"
#include "LQEmptyView.h"
#include "LQLevelDataModel.h"
#include "LQLiveActivityRedPacketCell.h"
#include "LQLiveActivityRedPacketListView.h"
#include "LQLiveActivityRedPacketView.h"
#include "LQSnowFLowEmitter.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "N_LQRedPacketView.h"
#include "ShapeLayer.h"
#include "Snapshot.h"
#include "TableView.h"

namespace
{

using activitytest::ActivityTest;

// Shows bags with id 9001 from the progress ring's place and taps them.
class RedPacketTest : public ActivityTest
{
protected:
    std::shared_ptr<N_LQRedPacketView> show()
    {
        auto model = LQBaseModel::initWithJsonDict<N_LQLiveProgressActivityModel>(
            QVariantMap { { "complete", "9001" }, { "title", "红包雨" } });
        return N_LQRedPacketView::showRedPacketViewFromRect(
            QRectF(390, 195, 60, 60), model, overlay.get());
    }
    // A finger on the bag once it has sprung out.
    void tapBag(N_LQRedPacketView &bag)
    {
        // The tap needs the button in its final place, so the spring has to end and the layout has
        // to be done first.
        settle();
        window->layoutIfNeeded();
        tapView(bag.redPacketBtn());
    }
    void grab(N_LQRedPacketView &bag)
    {
        tapBag(bag);
        // Expects exactly one recorded grab, so a test that grabs more than once must clear grabs
        // before each round.
        ASSERT_EQ(grabs.size(), 1);
    }
};

// The visible screen is 375 by 667 and begins at x = 375 in the overlay. A bag of 250 by 200 in
// its middle therefore has its corner at 375 + (375 - 250) / 2 = 437.5 and (667 - 200) / 2 =
// 233.5. The frame is read without settling: it holds the end place from the start.
TEST_F(RedPacketTest, ABagSpringsToTheMiddleOfTheVisibleScreenWithItsRainBehind)
{
    auto bag = show();
    ASSERT_TRUE(bag);
    EXPECT_TRUE(bag->isOnShow());
    EXPECT_EQ(bag->bid(), "9001");
    EXPECT_EQ(bag->bagNameLabel().text(), "红包雨");
    ASSERT_TRUE(bag->snowView());
    EXPECT_EQ(bag->snowView()->superview(), overlay.get());
    EXPECT_EQ(bag->snowView()->frame(), QRectF(375, 0, 375, 667));
    EXPECT_EQ(bag->frame(), QRectF(375 + 62.5, 233.5, 250, 200));
    EXPECT_EQ(bag->closeBtn().frame(), QRectF(183, 15, 22, 22));
    // Without a model and a host there is no bag, and the caller gets null.
    EXPECT_FALSE(N_LQRedPacketView::showRedPacketViewFromRect(QRectF(0, 0, 60, 60), {}, nullptr));
}

// While it springs the bag is drawn from one picture of it, shared by every
// bag of that name, that looks as the bag at rest does; only the bag's place
// and scale move, none of its parts.
TEST_F(RedPacketTest, ASpringingBagIsOnePictureThatLooksAsTheBagAtRest)
{
    auto bag = show();
    auto second = show();
    ASSERT_TRUE(bag && second);
    // Equal cache keys mean that both bags share the same pixels, not just two pictures that look
    // alike.
    EXPECT_EQ(bag->redPacketBtn().image().bitmap().cacheKey(),
        second->redPacketBtn().image().bitmap().cacheKey());
    // The label hides during the spring, since the picture already has the name drawn in.
    EXPECT_TRUE(bag->bagNameLabel().isHidden());
    // No clear sides to blend on every frame of the spring.
    const QImage picture = bag->redPacketBtn().image().bitmap();
    const auto visibleAt = [&](int x, int y) { return qAlpha(picture.pixel(x, y)) > 0; };
    // One visible pixel on either edge of a pair is enough: the picture must reach left or right,
    // and top or bottom.
    bool leftOrRight = false, topOrBottom = false;
    for (int y = 0; y < picture.height(); ++y)
        leftOrRight |= visibleAt(0, y) || visibleAt(picture.width() - 1, y);
    for (int x = 0; x < picture.width(); ++x)
        topOrBottom |= visibleAt(x, 0) || visibleAt(x, picture.height() - 1);
    EXPECT_TRUE(leftOrRight);
    EXPECT_TRUE(topOrBottom);
    for (ui::View *part : { static_cast<ui::View *>(&bag->redPacketBtn()),
             static_cast<ui::View *>(&bag->closeBtn()) })
        EXPECT_FALSE(ui::LayerAnimator::shared().hasAnimations(*part));
    // Taken before settle, while the bag is still the single picture; the second snapshot shows
    // the real parts at rest.
    const QImage springing = ui::snapshot(*bag, 2);
    settle();
    EXPECT_FALSE(bag->bagNameLabel().isHidden());
    const QImage resting = ui::snapshot(*bag, 2);
    ASSERT_EQ(springing.size(), resting.size());
    // Counts every pixel that differs, with no tolerance, so the change from picture to parts
    // cannot be seen as a jump.
    int differing = 0;
    for (int y = 0; y < resting.height(); ++y)
        for (int x = 0; x < resting.width(); ++x)
            differing += springing.pixel(x, y) != resting.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(bag->transform(), QTransform());
}

// Other pictures asked for meanwhile (more than the named pictures' cache
// keeps unheld) leave the next bag the same spring picture: it is not decoded
// and drawn again, and the picture's scaled copies from the last spring serve.
TEST_F(RedPacketTest, TheNextBagSpringsFromTheSamePictureAfterOtherPicturesWereAskedFor)
{
    auto bag = show();
    ASSERT_TRUE(bag);
    // The key is noted before the other pictures are asked for, to compare with the next bag's
    // picture.
    const qint64 spring = bag->redPacketBtn().image().bitmap().cacheKey();
    qsizetype asked = 0;
    for (const char *name :
        { "icon_redpacket_bg", "live_activity_redpacket_bg_list", "YaoXin_Official_Default" })
        asked += ui::Image::named(QString::fromLatin1(name)).bitmap().sizeInBytes();
    // Guards the test itself: if the three pictures did not exceed the cache's limit, the check
    // below would prove nothing about it.
    ASSERT_GT(asked, ui::Image::kUnheldNamedBytes);
    auto next = show();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->redPacketBtn().image().bitmap().cacheKey(), spring);
}

// Two failure codes, -20015 and -20004, both lead to Late. The code -3 has no result of its own:
// the bag stays Unopened and the message shows as a toast, which the listed codes must not do.
TEST_F(RedPacketTest, GrabRepliesByCodeSettleTheBag)
{
    struct Case {
        int code; // 1: success
        int type;
        QString amount;
        bool toast;
    };
    const Case cases[] = {
        { 1, LQActivityBagView::Won, "12橙钻", false },
        { -20047, LQActivityBagView::Unavailable, "", false },
        { -20015, LQActivityBagView::Late, "", false },
        { -20004, LQActivityBagView::Late, "", false },
        { -20005, LQActivityBagView::OpenedByMyself, "", false },
        { -3, LQActivityBagView::Unopened, "", true },
    };
    for (const Case &c : cases) {
        // Needed because grab expects exactly one entry in the list.
        grabs.clear();
        LQDialogView::dismissDialog();
        auto bag = show();
        grab(*bag);
        // The button stays disabled from the tap until the reply, which is what stops a second
        // grab.
        EXPECT_FALSE(bag->redPacketBtn().isEnabled());
        tapBag(*bag);
        EXPECT_EQ(grabs.size(), 1) << "a second tap while the grab runs sends nothing";
        EXPECT_EQ(grabs.first().id, "9001");
        EXPECT_EQ(grabs.first().roomId, "10201");
        // num is the amount won and goes on the label; cv.diamond is the whole new balance, not a
        // sum to add.
        if (c.code == 1)
            grabs.first().success({ { "num", 12 }, { "cv", QVariantMap { { "diamond", 512 } } } });
        else
            grabs.first().failure(QStringLiteral("出错了"), c.code);
        // Checked both ways: the toast must appear for -3 and must stay away for the others.
        EXPECT_EQ(toastText() == "出错了", c.toast) << c.code;
        // The result is shown with an animation, so type, button and scale are read only after it
        // has ended.
        settle();
        EXPECT_EQ(bag->currentType(), c.type) << c.code;
        EXPECT_TRUE(bag->redPacketBtn().isEnabled()) << c.code;
        EXPECT_FALSE(ui::LayerAnimator::shared().hasAnimations(bag->redPacketBtn())) << c.code;
        EXPECT_EQ(bag->amountLabel().text(), c.amount) << c.code;
        // The name is for an unopened bag only; each settled result hides it.
        EXPECT_EQ(bag->bagNameLabel().isHidden(), c.type != LQActivityBagView::Unopened) << c.code;
        EXPECT_EQ(bag->transform(), QTransform()) << c.code;
        // Takes the bag away at once, so the next case starts with an empty overlay.
        bag->dismissSelfWithAnimate(false);
    }
    // Only the first case stores a balance, and the five failures after it must leave 512 alone.
    EXPECT_EQ(myDiamonds(), "512");
}

// A negative, a fraction, text, nothing, a map and "1e3" are all refused as a balance, and the
// stored 500 stays. The amount won does not depend on that and still shows.
TEST_F(RedPacketTest, OnlyAWholeBalanceIsStored)
{
    const QVariant balances[] = { QVariant(-3), QVariant("12.5"), QVariant("abc"), QVariant(),
        QVariant(QVariantMap()), QVariant("1e3") };
    for (const QVariant &balance : balances) {
        grabs.clear();
        auto bag = show();
        grab(*bag);
        grabs.first().success({ { "num", "7" }, { "cv", QVariantMap { { "diamond", balance } } } });
        EXPECT_EQ(myDiamonds(), "500") << balance.toString().toStdString();
        EXPECT_EQ(bag->amountLabel().text(), "7橙钻");
        bag->dismissSelfWithAnimate(false);
    }
}

// The bag passes through three states: settled, replaced by its list, and closed. It counts as on
// show for as long as the list is open, although the bag and its rain have already left the
// overlay.
TEST_F(RedPacketTest, ATapOnASettledBagTurnsItIntoTheListWhichStandsForItUntilItCloses)
{
    auto bag = show();
    grab(*bag);
    // The empty message keeps the toast out of it; the code alone settles the bag.
    grabs.first().failure({}, -20005);
    settle();
    // On a settled bag the tap opens the list, so the number of grabs stays at one.
    tapBag(*bag);
    EXPECT_TRUE(grabs.size() == 1);
    settle();
    auto *list = bag->detailView();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->superview(), overlay.get());
    EXPECT_FALSE(bag->superview());
    EXPECT_FALSE(bag->snowView()->superview());
    EXPECT_TRUE(bag->isOnShow());
    EXPECT_EQ(list->transform(), QTransform());
    // The list asks for the same bag and room as the grab did.
    ASSERT_EQ(details.size(), 1);
    EXPECT_EQ(details.first().id, "9001");
    EXPECT_EQ(details.first().roomId, "10201");
    // Closing ends the bag's show at once, while the list itself leaves the overlay only when its
    // animation is done.
    list->closeBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_FALSE(bag->isOnShow());
    settle();
    EXPECT_FALSE(list->superview());
}

// The stored callback outlives the bag it was made for. Running it then must not reach the dead
// bag nor store the balance 9.
TEST_F(RedPacketTest, ARepliesReachingAGoneBagTouchNothing)
{
    auto bag = show();
    grab(*bag);
    // Removes the bag from the overlay first, so that the reset below drops the test's share with
    // no superview holding it.
    bag->dismissSelfWithAnimate(false);
    bag.reset();
    grabs.first().success({ { "num", 3 }, { "cv", QVariantMap { { "diamond", 9 } } } });
    EXPECT_EQ(myDiamonds(), "500");
}

TEST_F(RedPacketTest, DismissingAllTakesTheBagTheRainAndTheListAway)
{
    auto bag = show();
    // Without animation everything is gone when the call returns, so the checks need no settle.
    bag->dismissAllRedPacketViewWithAnimate(false);
    EXPECT_FALSE(bag->superview());
    EXPECT_FALSE(bag->snowView()->superview());
    EXPECT_FALSE(bag->isOnShow());
}

// This form of bag sends no grab. It reports the tap, disables its button and waits for its owner
// to set a type and, later, to open the list.
TEST_F(RedPacketTest, TheButtonFormsBagHandsTapsToItsOwnerAndTurnsIntoTheListToo)
{
    EXPECT_FALSE(LQLiveActivityRedPacketView::showRedPacketViewFromRect(
        QRectF(0, 0, 60, 60), "9002", "红包雨", nullptr));
    auto bag = LQLiveActivityRedPacketView::showRedPacketViewFromRect(
        QRectF(390, 195, 60, 60), "9002", "红包雨", overlay.get());
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->bid(), "9002");
    EXPECT_TRUE(bag->isOnShow());
    EXPECT_FALSE(bag->snowView()->superview()) << "its rain is never started";
    QList<int> taps;
    // Collects the types handed over; a bag without a result yet reports 0.
    bag->redPacketClickHandler = [&taps](int type) { taps << type; };
    bag->redPacketBtn().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(taps, QList<int>({ 0 }));
    EXPECT_FALSE(bag->redPacketBtn().isEnabled());
    EXPECT_TRUE(grabs.isEmpty()) << "the owner grabs";
    // Stands for the owner's answer to the grab. The scale of 1.5 is read before settle, in the
    // middle of the change.
    bag->setCurrentType(LQActivityBagView::Late);
    EXPECT_TRUE(bag->bagNameLabel().isHidden());
    EXPECT_EQ(bag->transform(), QTransform::fromScale(1.5, 1.5)) << "growing";
    settle();
    // The owner opens the list by a call with bag and room id, and one request for details
    // follows.
    bag->showRedPacketDetailViewWithBid("9002", "10201");
    settle();
    ASSERT_TRUE(bag->detailView());
    EXPECT_EQ(bag->detailView()->superview(), overlay.get());
    EXPECT_TRUE(bag->isOnShow());
    EXPECT_EQ(details.size(), 1);
}

// Fills the shared store with three levels and lays a list for bag 9001 in room 10201 on the
// overlay.
class GrabberListTest : public ActivityTest
{
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        LQModelArray levels;
        // Level 3 and level 4 are both white, once in capitals and once in small letters, so white
        // must be known by colour and not by spelling.
        for (const auto &[level, color] :
            { std::pair { "12", "ff3366" }, { "3", "FFFFFF" }, { "4", "ffffff" } })
            levels.append(
                LQBaseModel::initWithJsonDict<LQLevelDataModel>(QVariantMap { { "level", level },
                    { "color", color }, { "icon", QStringLiteral("level/%1.png").arg(level) } }));
        LQCacheDataShare::shareStore()->setLevelModelArray(levels);
        // Building the list already sends its request, so details holds one entry when a test
        // begins.
        list = std::make_shared<LQLiveActivityRedPacketListView>(
            QRectF(0, 0, 274, 289), QStringLiteral("9001"), QStringLiteral("10201"));
        overlay->addSubview(list);
    }
    // Gives the cell for a grabber, or null when there is none of that type. Grabbers are in
    // section 1, and the layout has to run first so that the table has made its cells.
    LQLiveActivityRedPacketCell *row(int index)
    {
        list->listTableView().layoutIfNeeded();
        return dynamic_cast<LQLiveActivityRedPacketCell *>(
            list->listTableView().cellForRowAtIndexPath({ 1, index }).get());
    }
    std::shared_ptr<LQLiveActivityRedPacketListView> list;
};

// The names come in no sorted order, so a list that sorted its rows would fail. The first row
// starts kTopGap below the table's top.
TEST_F(GrabberListTest, RowsComeInReplyOrderBelowAGap)
{
    ASSERT_EQ(details.size(), 1);
    EXPECT_TRUE(list->isLoading());
    QVariantList info;
    for (const char *name : { "丙", "甲", "乙" })
        info << QVariantMap { { "uid", "1" }, { "nickname", name }, { "num", 5 },
            { "level", "12" } };
    details.first().success({ { "title", "周末狂欢夜" }, { "info", info } });
    EXPECT_FALSE(list->isLoading());
    EXPECT_EQ(list->titleLabel().text(), "周末狂欢夜");
    ASSERT_EQ(list->dataSource().size(), 3);
    for (int i = 0; i < 3; ++i) {
        auto *cell = row(i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nicknameLabel().text(), info.at(i).toMap().value("nickname").toString());
        EXPECT_EQ(cell->amountLabel().text(), "5橙钻");
    }
    EXPECT_EQ(row(0)->frame().top(), LQLiveActivityRedPacketListView::kTopGap);
    EXPECT_FALSE(list->emptyView());
}

// The ring takes the level's colour and the name does too, except that white turns to black for
// the name. A level missing from the store, here 0 and 99, gets a clear ring and a black name.
TEST_F(GrabberListTest, RingAndNameColourFollowTheLevel)
{
    struct Case {
        QString level;
        QColor ring;
        QColor name;
    };
    const Case cases[] = {
        { "12", QColor("#ff3366"), QColor("#ff3366") },
        { "3", Qt::white, Qt::black },
        { "4", Qt::white, Qt::black },
        { "0", Qt::transparent, Qt::black },
        { "99", Qt::transparent, Qt::black },
    };
    QVariantList info;
    for (const Case &c : cases)
        info << QVariantMap { { "nickname", c.level }, { "num", 1 }, { "level", c.level } };
    details.first().success({ { "title", "t" }, { "info", info } });
    for (int i = 0; i < int(std::size(cases)); ++i) {
        auto *cell = row(i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->borderLayer().strokeColor(), cases[i].ring) << cases[i].level.toStdString();
        EXPECT_EQ(cell->nicknameLabel().textColor(), cases[i].name) << cases[i].level.toStdString();
    }
}

// An empty list and a refused request end differently: the first shows a placeholder centred on
// the table, the second a toast over a card with no title, rows or placeholder. Loading ends after
// a refusal too.
TEST_F(GrabberListTest, AnEmptyInfoGivesThePlaceholderAndARefusalAToastAndAnEmptyCard)
{
    details.first().success({ { "title", "周末狂欢夜" }, { "info", QVariantList() } });
    ASSERT_TRUE(list->emptyView());
    EXPECT_EQ(list->emptyView()->superview(), &list->listContainer());
    EXPECT_EQ(list->emptyView()->center(), list->listTableView().center());

    // This second list sends its own request, which is why the answer goes to the last entry.
    auto refused = std::make_shared<LQLiveActivityRedPacketListView>(
        QRectF(0, 0, 274, 289), QStringLiteral("9001"), QStringLiteral("10201"));
    details.last().failure(QStringLiteral("红包不存在"), -3);
    EXPECT_EQ(toastText(), "红包不存在");
    EXPECT_FALSE(refused->isLoading());
    EXPECT_TRUE(refused->titleLabel().text().isEmpty());
    EXPECT_FALSE(refused->emptyView());
    EXPECT_TRUE(refused->dataSource().isEmpty());
}

// The handler runs on each dismissal, even the second one, when the list is already off the
// overlay. An owner's handler must therefore bear being run twice.
TEST_F(GrabberListTest, EveryCloseRunsTheHandler)
{
    int closes = 0;
    list->closeClickHandler = [&closes] { ++closes; };
    list->dismissSelfWithAnimation(false);
    list->dismissSelfWithAnimation(true);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(list->superview());
}

} // namespace
