#include "AlertView.h"
#include "Button.h"
#include "GiftTestSupport.h"
#include "LQGiftChatRequest.h"
#include "LQGiftSendBtn.h"
#include "LQGiftView.h"
#include "LQLoginCacheOperate.h"
#include "LQNotificationObserver.h"
#include "StandinSessionFixture.h"

#include <gtest/gtest.h>

namespace
{

// The chat's gift request, answered by the test.
class GiftChatAnswers : public LQGiftChatRequest
{
public:
    // Answers inside the call, before it returns, so a test can check the outcome straight after
    // the click without waiting. Code 1 means success; other codes go to the failure block with
    // the message. The coin is text and the diamond a number on purpose of coverage: both must end
    // up as text in the user details.
    void sendGiftToFid(const QString &fid, const QString &giftId, const QString &number,
        Success success, Failure failure) override
    {
        sent << fid + "/" + giftId + "/" + number;
        if (code == 1)
            success({ { "coin", "77" }, { "diamond", 5 } });
        else
            failure(message, code);
    }
    QStringList sent;
    int code = 1;
    QString message;
};

class GiftSendStandinTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        ui::LayerAnimator::shared().reset();
        ui::Screen::main().reset();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        signIn("10001", "standin-token-10001");
        auto user = LQCacheDataShare::shareStore()->userDetailInfo();
        user->uid = "10001";
        user->diamond = "500";
        user->gold = "2000";
        // One notification feeds both lists, so counts and gids keep the same length and order.
        observer.observe(
            LQGiftView::kSendGiftByMyselfNotification, [this](const LQNotification &n) {
                counts << n.object.toMap().value("count").toLongLong();
                gids << n.object.toMap().value("gid").toString();
            });
        observer.observe(
            LQGiftSendBtn::kSendFinishNotification, [this](const LQNotification &) { ++finished; });
        panel = LQGiftView::shareGiftView();
        panel->requestGiftDataWithType(3);
        // The 30 entries include empty ones, which is why choose checks each entry before reading
        // its gid.
        ASSERT_TRUE(lqtest::waitUntil([this] { return panel->dataSource().size() == 30; }));
    }
    void TearDown() override
    {
        // The panel is shared between tests, so it is dropped here, while its window still exists;
        // the chat request installed by a test is taken out too.
        LQGiftView::resetShareGiftView();
        LQGiftChatRequest::install(nullptr);
        window.reset();
        ui::LayerAnimator::shared().reset();
        StandinSessionTest::TearDown();
    }
    void choose(const QString &gid)
    {
        for (int i = 0; i < panel->dataSource().size(); ++i)
            if (panel->dataSource().at(i) && panel->dataSource().at(i)->gid == gid) {
                // The index a tap on that cell chooses.
                chosen = i;
            }
        ASSERT_GE(chosen, 0);
        // Taps only while another gift is selected, so a gift that is already chosen is not tapped
        // again.
        while (panel->selectedIndex() != chosen)
            tapCellOf(chosen);
    }
    void tapCellOf(int index)
    {
        // Index i sits on page i / 10, column (i % 10) % 5, line (i % 10) / 5.
        const int page = index / 10;
        panel->giftCollectionView()->setContentOffset(QPointF(page * 375.0, 0), false);
        window->layoutIfNeeded();
        const int column = index % 10 % 5;
        const int line = index % 10 / 5;
        window->tap(QPointF(75 * column + 37, 667 - 270 + 5 + 105.5 * line + 50));
    }
    std::vector<std::shared_ptr<ui::AlertView>> alerts() const
    {
        std::vector<std::shared_ptr<ui::AlertView>> found;
        for (const auto &view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(view))
                found.push_back(alert);
        return found;
    }
    // Spins the network and the hand clock until pred holds.
    bool until(const std::function<bool()> &pred)
    {
        // Each poll also moves the clock by 10 ms, so an unknown amount of countdown time passes
        // during a wait. Tests that need an exact moment read nowMs themselves.
        return lqtest::waitUntil([&] {
            advance(10);
            return pred();
        });
    }
    int sends() { return int(sent("gift/send.html").size()); }

    std::shared_ptr<ui::Window> window;
    LQGiftView *panel = nullptr;
    LQNotificationObserver observer;
    QList<qint64> counts;
    QStringList gids;
    int finished = 0;
    int chosen = -1;
};

TEST_F(GiftSendStandinTest, RoomComboSendsOneUnitPerTapAndEndsByItself)
{
    panel->showGiftViewWithAnimation(false, true, 1, nullptr, "501");
    choose("102");
    panel->sendBtn()->sendActionsForControlEvents(ui::Control::TouchUpInside);
    ASSERT_TRUE(until([this] { return counts.size() == 1; }));
    ASSERT_NE(panel->giftSendBtn(), nullptr);
    EXPECT_TRUE(panel->sendBtn()->isHidden());
    // The panel's send and the later combo taps each ask for one unit; the running combo number
    // appears only in the notification's count.
    const QVariantMap form = sent("gift/send.html").value(0);
    EXPECT_EQ(form.value("atRoom"), "1");
    EXPECT_EQ(form.value("linvingType"), "1");
    EXPECT_EQ(form.value("num"), "1");
    EXPECT_EQ(form.value("fid"), "501");

    panel->giftSendBtn()->onClickSendBtn();
    ASSERT_TRUE(until([this] { return counts.size() == 2; }));
    // Puts the next tap beyond the button's limit of a tenth of a second, below which it would be
    // dropped.
    advance(150);
    panel->giftSendBtn()->onClickSendBtn();
    // Read before the wait below, which moves the clock on; the countdown runs from this tap.
    const qint64 lastStart = platform::RunLoop::main().nowMs();
    ASSERT_TRUE(until([this] { return counts.size() == 3; }));
    EXPECT_EQ(counts, QList<qint64>({ 1, 2, 3 }));
    EXPECT_EQ(gids, QStringList({ "102", "102", "102" }));
    EXPECT_EQ(sends(), 3);
    // Three sends at 5 diamonds each: 500 - 15 = 485.
    EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->diamond, "485");

    // No further tap: the button leaves 3.35 s after its last start and the panel closes.
    advance(lastStart + 3340 - platform::RunLoop::main().nowMs());
    // The clock stands 10 ms before the end at 3350 ms; the next 20 ms carry it past.
    EXPECT_EQ(finished, 0);
    advance(20);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(panel->giftSendBtn(), nullptr);
    EXPECT_FALSE(panel->isShow());
    // Gives the closing slide at most 20 x 50 ms = 1 s and stops as soon as the panel has left its
    // parent.
    for (int i = 0; i < 20 && panel->superview(); ++i)
        advance(50);
    EXPECT_EQ(panel->superview(), nullptr) << "the sheet slides away, then the panel goes";
}

TEST_F(GiftSendStandinTest, BalancesFollowTheUserDetailsThroughASpendAndARefresh)
{
    int updates = 0;
    observer.observe(
        QStringLiteral("UserInfosUpdate"), [&updates](const LQNotification &) { ++updates; });
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    panel->showGiftViewWithAnimation(false, true, 1, nullptr, "501");
    choose("102"); // 5 diamonds
    panel->sendBtn()->sendActionsForControlEvents(ui::Control::TouchUpInside);
    ASSERT_TRUE(until([this] { return counts.size() == 1; }));
    EXPECT_EQ(user->diamond, "495");
    EXPECT_EQ(updates, 1) << "a spend tells every balance on screen";

    // The service's own count, as a refresh brings it, reaches the open panel.
    user->diamond = "0";
    user->gold = "0";
    // With both balances held at 0, the 495 and 2000 below can only come from the service's
    // answer.
    LQLoginCacheOperate::refreshUserInfos();
    ASSERT_TRUE(until([&updates] { return updates == 2; }));
    // Fetched from the store again, so the check holds whether the refresh changes the details in
    // place or replaces them.
    const auto refreshed = LQCacheDataShare::shareStore()->userDetailInfo();
    EXPECT_EQ(refreshed->diamond, "495") << "the service remembers what was spent";
    EXPECT_EQ(refreshed->gold, "2000");
    EXPECT_EQ(panel->diamondCountBtn()->currentTitle(), "495");
    EXPECT_EQ(panel->coinCountBtn()->currentTitle(), "2000");
}

TEST_F(GiftSendStandinTest, ShortageInsideAComboLeavesThePanelOpenAndAlertsAgainAfterItsAlertWent)
{
    panel->showGiftViewWithAnimation(false, true, 0, nullptr, "501");
    choose("20008"); // 300 of the 500 diamonds
    panel->onClickSendBtn();
    ASSERT_TRUE(until([this] { return counts.size() == 1; }));
    // The first send left 200 diamonds, so this second one at 300 is refused.
    panel->giftSendBtn()->onClickSendBtn();
    ASSERT_TRUE(until([this] { return finished == 1; })) << "the refusal ends the combo";
    EXPECT_TRUE(panel->isShow());
    EXPECT_FALSE(panel->sendBtn()->isHidden());
    EXPECT_TRUE(panel->giftCollectionView()->allowsSelection());
    EXPECT_TRUE(panel->diamondAlertPending());
    // The pending flag is already set when the combo ends; the alert itself is looked for 250 ms
    // later.
    advance(250);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().front()->title(), "橙钻不足");

    // Taken down unanswered (its window went, say): the next shortage alerts again.
    alerts().front()->removeFromSuperview();
    EXPECT_FALSE(panel->diamondAlertPending());
    // No combo is running now, so this shortage comes from the panel's own send, with the same 200
    // diamonds left.
    panel->onClickSendBtn();
    ASSERT_TRUE(until([this] { return panel->diamondAlertPending(); }));
    advance(250);
    ASSERT_EQ(alerts().size(), 1u);
    alerts().front()->dismissWithClickedButtonIndex(0);
    EXPECT_FALSE(panel->diamondAlertPending());
    // Neither refused send posted a notification, so the count of the first send stands alone.
    EXPECT_EQ(counts, QList<qint64>({ 1 }));
}

TEST_F(GiftSendStandinTest, ChatModeGoesThroughTheChatRequest)
{
    auto chat = std::make_shared<GiftChatAnswers>();
    LQGiftChatRequest::install(chat);
    QStringList results;
    panel->showGiftViewWithAnimation(LQGiftView::Show { .animated = false,
        .toUID = "10002",
        .isRoomChat = false,
        .successHandler
        = [&](const LQGiftView::Gift &gift, const QVariantMap &) { results << "ok:" + gift->gid; },
        .failureHandler
        = [&](const QString &msg, int code) { results << msg + ":" + QString::number(code); } });
    choose("201");

    const struct {
        int code;
        QString message;
        QString result;
        // 0 means no alert is expected; otherwise the last button, at index buttons - 1, closes
        // it.
        int buttons;
    } cases[] = { { 1, "", "ok:201", 0 }, { -100, "橙钻不够了", "橙钻不够了:-100", 2 },
        { -101, "耀币不够了", "耀币不够了:-101", 3 } };
    for (const auto &c : cases) {
        chat->code = c.code;
        chat->message = c.message;
        results.clear();
        panel->onClickSendBtn();
        EXPECT_EQ(results, QStringList({ c.result })) << c.code;
        EXPECT_EQ(int(alerts().size()), c.buttons ? 1 : 0) << c.code;
        if (c.buttons) {
            EXPECT_EQ(alerts().front()->title(), "");
            EXPECT_EQ(alerts().front()->message(), c.message);
            EXPECT_EQ(alerts().front()->numberOfButtons(), c.buttons);
            // Takes the alert down before the next round, which expects to find exactly one.
            alerts().front()->dismissWithClickedButtonIndex(c.buttons - 1);
        }
    }
    EXPECT_EQ(chat->sent, QStringList({ "10002/201/1", "10002/201/1", "10002/201/1" }));
    // Both values come from the successful first answer; the two failures leave them alone.
    EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->gold, "77");
    EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->diamond, "5");
    EXPECT_EQ(sends(), 0) << "nothing went to the room request";
}

TEST_F(GiftSendStandinTest, CatalogueLoadsRetryThreeTimesAndASuccessKeepsTheCount)
{
    // The service's answers in turn: true succeeds, false fails.
    QList<bool> script = { false, false, false, true, false, false, false, false, false };
    int asked = 0;
    const QVariantMap list = service.configLists().content("gift");
    service.api().addHandler("setting/gift.html", [&](const StandinHttpRequest &) {
        // Once the script is used up the answer is a failure as well, so an extra ask is still
        // counted and shows up in the checks.
        const bool ok = asked < script.size() && script.at(asked);
        ++asked;
        return ok ? QVariantMap { { "code", 1 }, { "data", list.value("data") } }
                  : StandinApi::failure(-1, "忙");
    });
    const struct {
        int asks;
        qint64 retryTime;
    } rounds[] = { { 4, 3 }, { 1, 0 }, { 4, 0 } };
    // Round one fails three times, then succeeds on the third retry and leaves the count at 3.
    // Round two therefore has no retry left: one failure ends it and resets the count to 0. Round
    // three has its three retries again and fails four times. That uses 4 + 1 + 4 = 9 answers.
    for (const auto &round : rounds) {
        const int before = asked;
        panel->requestGiftDataWithType(3);
        EXPECT_TRUE(lqtest::waitUntil([&] { return asked == before + round.asks; }));
        // The condition never holds, so the wait runs to its limit and gives an unwanted retry
        // time to arrive.
        lqtest::waitUntil([] { return false; }, 200); // no further ask
        EXPECT_EQ(asked, before + round.asks);
        EXPECT_EQ(panel->retryTime(), round.retryTime);
    }
    EXPECT_EQ(panel->dataSource().size(), 30) << "failures keep the catalogue";
}

} // namespace
