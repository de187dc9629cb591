// The gift-selling page: the count rules of a row, the worth of a choice, and
// sales against the stand-in (paid once, a refused one keeps the choice).
#include "Button.h"
#include "CollectionView.h"
#include "LQEmptyView.h"
#include "LQGiftsSellCollectionViewCell.h"
#include "LQGiftsSellViewController.h"
#include "Label.h"
#include "SnapshotSupport.h"
#include "StandinApi.h"
#include "StandinUsers.h"
#include "TextField.h"
#include "ZoneTestSupport.h"

namespace
{

using PressState = ui::GestureRecognizer::State;

// Builds the model from strings, as a reply would carry them: total is how many the user holds,
// diamond the worth of one.
std::shared_ptr<LQSellGiftModel> giftSellModel(
    const QString &gid, const QString &total, const QString &diamond)
{
    return LQBaseModel::initWithJsonDict<LQSellGiftModel>(QVariantMap {
        { "gid", gid }, { "giftName", "玫瑰" }, { "total", total }, { "diamond", diamond } });
}

// Each case starts from a fresh cell holding three gifts with nothing chosen, so the shown count
// must end between 0 and 3 whatever is pressed or typed.
TEST(GiftSellCellTest, CountsStayWithinNoneAndTheHolding)
{
    struct Case {
        const char *name;
        std::function<void(LQGiftsSellCollectionViewCell &)> act;
        QString shown;
    };
    // Setting the text does not stand for typing by itself, so the edit handler is called after
    // it, and that is where the count is brought into range: 10 becomes 3 and -5 becomes 0.
    const auto typed = [](const QString &text) {
        return [text](LQGiftsSellCollectionViewCell &cell) {
            cell.numberTextField().setText(text);
            cell.textFiledEditChanged();
        };
    };
    const std::vector<Case> cases {
        { "plus five times",
            [](auto &cell) {
                // Five presses against a holding of three: the last two must change nothing.
                for (int i = 0; i < 5; ++i)
                    cell.onAddButtonClickAction();
            },
            "3" },
        { "long press on plus",
            [](auto &cell) { cell.onAddButtonLongPressAction(PressState::Began); }, "3" },
        { "a long press counts at its start only",
            [](auto &cell) { cell.onAddButtonLongPressAction(PressState::Ended); }, "0" },
        { "typing over the holding", typed("10"), "3" },
        { "typing a negative count", typed("-5"), "0" },
        { "minus at none", [](auto &cell) { cell.onMinusButtonClickAction(); }, "0" },
        { "long press on minus after plus",
            [](auto &cell) {
                // Two presses make the count 2, so the long press is seen to drop it to 0 in one
                // go and not by one to 1.
                cell.onAddButtonClickAction();
                cell.onAddButtonClickAction();
                cell.onMinusButtonLongPressAction(PressState::Began);
            },
            "0" },
        { "plus then minus",
            [](auto &cell) {
                cell.onAddButtonClickAction();
                cell.onAddButtonClickAction();
                cell.onMinusButtonClickAction();
            },
            "1" },
    };
    for (const Case &c : cases) {
        LQGiftsSellCollectionViewCell cell;
        cell.setSellGiftModel(giftSellModel("1", "3", "2"));
        QList<qint64> chosen;
        cell.clickBock = [&chosen](qint64 count) { chosen << count; };
        c.act(cell);
        EXPECT_EQ(cell.numberTextField().text(), c.shown) << c.name;
        // A case that leaves the count alone need not report it, so the callback is checked only
        // if it ran. Its last value must then match the text in the field.
        if (!chosen.isEmpty())
            EXPECT_EQ(QString::number(chosen.last()), c.shown) << c.name;
    }
}

class GiftSellScreenTest : public ZoneScreenTest
{
protected:
    void open()
    {
        screen = std::make_shared<LQGiftsSellViewController>();
        show(screen);
        answered("gift/getusergift.html");
    }
    // Lays the grid out first, since a cell can be asked for only once the grid has placed it.
    // Fetch the row anew for each step, as done below, because a reload may hand its cell to
    // another gift.
    LQGiftsSellCollectionViewCell &row(int index)
    {
        screen->collectionView().layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<LQGiftsSellCollectionViewCell>(
            screen->collectionView().cellForItemAtIndexPath({ 0, index }));
        EXPECT_TRUE(cell) << index;
        return *cell;
    }
    void tapSell()
    {
        // Converting to nullptr gives window coordinates, so the tap goes in through the window at
        // the button's centre instead of calling the sale directly.
        window->tap(
            screen->sellButton().convertRectTo(screen->sellButton().bounds(), nullptr).center());
    }

    std::shared_ptr<LQGiftsSellViewController> screen;
};

TEST_F(GiftSellScreenTest, TheChoiceIsWorthItsPricesAndAnEmptyOneSendsNothing)
{
    service.api().addHandler("gift/getusergift.html", [](const StandinHttpRequest &) {
        return QVariantMap { { "code", 1 },
            { "data",
                QVariantList { QVariantMap { { "gid", "7" }, { "giftName", "跑车" },
                                   { "total", "4" }, { "diamond", "12.5" } },
                    QVariantMap { { "gid", "8" }, { "giftName", "气球" }, { "total", "2" },
                        { "diamond", "10" } } } } };
    });
    open();
    EXPECT_EQ(screen->walletLabel().text(), "+0橙钻");
    row(0).onAddButtonClickAction();
    row(0).onAddButtonClickAction();
    row(1).onAddButtonClickAction();
    EXPECT_EQ(screen->walletLabel().text(), "+35橙钻");
    EXPECT_EQ(screen->sellGiftsDict(), (QMap<QString, qint64> { { "7", 2 }, { "8", 1 } }));

    // The long press takes the first row from 2 to 0 and the single press takes the second from 1
    // to 0. A gift back at zero must leave the map, since an entry with count 0 would make the
    // choice look filled.
    row(0).onMinusButtonLongPressAction(PressState::Began);
    row(1).onMinusButtonClickAction();
    EXPECT_TRUE(screen->sellGiftsDict().isEmpty());
    tapSell();
    EXPECT_EQ(toast(), LQGiftsSellViewController::kEmptyChoice);
    // Leaves time for a request to arrive, so that finding none afterwards means something.
    lqtest::waitUntil([] { return false; }, 150);
    EXPECT_TRUE(sent("gift/sell.html").isEmpty());
}

TEST_F(GiftSellScreenTest, ASalePaysOnceAndARefusedOneKeepsTheChoice)
{
    open();
    ASSERT_EQ(screen->dataSourceArray().size(), 2);
    // The empty view is not hidden even when there are rows. The grid covers it, so whether the
    // grid is hidden decides what the user sees.
    EXPECT_TRUE(screen->noDataView().isHidden() == false);
    EXPECT_FALSE(screen->collectionView().isHidden());
    row(0).onAddButtonClickAction();
    row(0).onAddButtonClickAction();
    // The long press takes all three of the second gift. With two of the first at 0.5 each and
    // three at 2 each, the label reads 1 + 6 = 7.
    row(1).onAddButtonLongPressAction(PressState::Began);
    EXPECT_EQ(screen->walletLabel().text(), "+7橙钻");
    window->layoutIfNeeded();
    lqtest::saveSnapshot(ui::snapshot(*window), "gift-sell");

    // A second tap while the sale runs sends nothing more.
    tapSell();
    tapSell();
    answered("gift/sell.html");
    // The choice is cleared only after a sale went through, which makes it the sign that the reply
    // has been handled.
    ASSERT_TRUE(lqtest::waitUntil([&] { return screen->sellGiftsDict().isEmpty(); }));
    advance(kSettleMs);
    ASSERT_EQ(sent("gift/sell.html").size(), 1);
    // The choice travels as gid:count pairs joined by commas, here two of gift 1 and three of gift
    // 15.
    EXPECT_EQ(sent("gift/sell.html").at(0).value("data"), "1:2,15:3");
    EXPECT_EQ(service.users().byUid("10001")->profile.value("diamond").toLongLong(), 507);
    EXPECT_EQ(toast(), "恭喜您成功获取7橙钻");
    EXPECT_TRUE(screen->sellGiftsDict().isEmpty());
    EXPECT_EQ(screen->walletLabel().text(), "+0橙钻");
    // Gift 15 was sold out, so its row is gone. Gift 1 goes from 12 to 10 and stays.
    ASSERT_EQ(screen->dataSourceArray().size(), 1);
    EXPECT_EQ(screen->dataSourceArray().at(0)->total, "10");
    EXPECT_TRUE(screen->sellButton().isUserInteractionEnabled());

    // A refused sale keeps the choice and pays nothing.
    row(0).onAddButtonLongPressAction(PressState::Began);
    service.api().addHandler(
        "gift/sell.html", [](const StandinHttpRequest &) { return StandinApi::failure(-19); });
    // Clears the success toast first, or toast() below could still read the old message.
    LQDialogView::dismissDialog();
    tapSell();
    // Two, because the sale that succeeded above is still in the record.
    answered("gift/sell.html", 2);
    EXPECT_EQ(toast(), "非法操作");
    EXPECT_EQ(screen->sellGiftsDict(), (QMap<QString, qint64> { { "1", 10 } }));
    EXPECT_EQ(screen->walletLabel().text(), "+5橙钻");
    // The button must come back after a failure too, or the kept choice could not be sent again.
    EXPECT_TRUE(screen->sellButton().isUserInteractionEnabled());
    EXPECT_EQ(service.users().byUid("10001")->profile.value("diamond").toLongLong(), 507);
}

TEST_F(GiftSellScreenTest, AnEmptyListHidesTheGridOverTheEmptyView)
{
    // Code 1 with no rows is a success, so this covers an empty holding and not a failed request.
    service.api().addHandler("gift/getusergift.html", [](const StandinHttpRequest &) {
        return QVariantMap { { "code", 1 }, { "data", QVariantList {} } };
    });
    open();
    EXPECT_TRUE(screen->collectionView().isHidden());
    EXPECT_FALSE(screen->noDataView().isHidden());
}

} // namespace
