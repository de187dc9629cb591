// The tour's red packets in a seeded friend's chat, opened from the messages
// list: the send screen's two forms, a packet sent and grabbed by the friend,
// the friend's packets opened (the dialog at three moments), the password
// tip, an expired packet and the detail screen.
#include "LQTour.h"

#include "Button.h"
#include "LQChatInputTipView.h"
#include "LQChatInputView.h"
#include "LQChatRedPacketCell.h"
#include "LQChatTextView.h"
#include "LQChatToolView.h"
#include "LQMainViewControllerHelper.h"
#include "LQOpenRedPacketView.h"
#include "LQRedPacketDetailViewController.h"
#include "LQSendNormalRedPacketView.h"
#include "LQSendPasswordRedPacketView.h"
#include "LQSendRedPacketViewController.h"
#include "LQSingleChatViewController.h"
#include "LQTabBarViewController.h"
#include "LQTarvoViewController.h"
#include "LQTextView.h"
#include "LQYaoXinTableView.h"
#include "NavigationController.h"
#include "Window.h"

namespace
{

// Wait in milliseconds for steps that depend on the chat's data or on a packet's state changing.
// Steps that leave it out keep the default of Step.
constexpr int kRedPacketWaitMs = 10000;
const QString kTourFriend = QStringLiteral("10101");
const QString kTourPassword = QStringLiteral("芝麻开门");

// Looks in the messages tab's own navigation controller, whichever tab is selected. It gives null
// unless the chat is on top of that stack, so the last step can use it to see that the chat has
// gone.
LQSingleChatViewController *redPacketTourChat()
{
    ui::NavigationController *nav = LQMainViewControllerHelper::defaultHelper().navYaoXin().get();
    return nav ? dynamic_cast<LQSingleChatViewController *>(nav->topViewController()) : nullptr;
}

// Screens presented over the chat (the window's root presents them).
LQSendRedPacketViewController *redPacketTourSendScreen(ui::ViewController *top)
{
    return dynamic_cast<LQSendRedPacketViewController *>(top);
}

// Null or any other kind of screen gives null, so callers use the result both to reach the screen
// and, negated, to tell that it has closed.
LQRedPacketDetailViewController *redPacketTourDetail(ui::ViewController *top)
{
    return dynamic_cast<LQRedPacketDetailViewController *>(top);
}

// The friend's packet (or the user's own) by seeded bid or by sender and kind.
LQSingleChatMessagePtr redPacketTourRow(
    const std::function<bool(const LQSingleChatMessageModel &)> &match)
{
    auto *chat = redPacketTourChat();
    if (!chat)
        return nullptr;
    const auto &rows = chat->dataSourceHelper()->dataSource();
    // Searches from the end, so the last match in the list wins: with matches at rows 3 and 9, row
    // 9 is returned. This matters for the user's own packet, where an earlier one could match too.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (match(**it))
            return *it;
    return nullptr;
}

// The cid is tested along with the bid, so a row of another kind that carries the same bid is not
// taken for the packet.
LQSingleChatMessagePtr redPacketTourSeeded(const QString &bid)
{
    return redPacketTourRow(
        [&bid](const auto &row) { return row.bid == bid && row.cid == QLatin1String("2019"); });
}

// In a chat between two people, a packet whose sender is not the friend is taken as the user's
// own.
LQSingleChatMessagePtr redPacketTourOwnPacket()
{
    return redPacketTourRow(
        [](const auto &row) { return row.cid == QLatin1String("2019") && row.uid != kTourFriend; });
}

// Scrolls the row into sight and taps its bubble (through the bubble's own
// action: a closing dialog may still lie over it).
void redPacketTourTap(LQSingleChatViewController *chat, const LQSingleChatMessagePtr &row)
{
    if (!chat || !row)
        return;
    const auto &rows = chat->dataSourceHelper()->dataSource();
    // The row is found by pointer identity. If the list has since replaced its message objects,
    // nothing is found and no tap is made.
    const auto it = std::find(rows.begin(), rows.end(), row);
    if (it == rows.end())
        return;
    const ui::IndexPath path { 0, int(it - rows.begin()) };
    chat->chatTableView()->scrollToRowAtIndexPath(
        path, ui::TableView::ScrollPosition::Middle, false);
    // Laying out right after the scroll gives the row a cell before it is asked for. Without a
    // cell of the packet class the tap is silently left out, and the step's check has to notice.
    chat->chatTableView()->layoutIfNeeded();
    auto *cell = dynamic_cast<LQChatRedPacketCell *>(
        chat->chatTableView()->cellForRowAtIndexPath(path).get());
    if (cell)
        cell->onClickRedPacket();
}

// The dialog is one shared view, so this tells that some packet is open but not which one. Checks
// that care about the packet also look at its row or at the tip text.
bool redPacketTourDialogShown()
{
    return LQOpenRedPacketView::sharedOpenView()->isShow()
        && LQOpenRedPacketView::sharedOpenView()->superview();
}

void redPacketTourCloseDialog()
{
    // Does nothing when no dialog is up, so steps can call it without knowing what the last one
    // left. The point (-10, -10) lies above and to the left of the view's origin, off its content.
    if (redPacketTourDialogShown())
        LQOpenRedPacketView::sharedOpenView()->onTapView(QPointF(-10, -10));
}

} // namespace

std::vector<LQTour::Step> LQTour::redPacketSteps()
{
    // Goes through the messages list as a user would: select the tab, find the friend's row, tap
    // it. If the list or the row is missing it does nothing, and the step's check stays false.
    const auto openFriendChat = [this] {
        tapTab(LQTabBarViewController::TabYaoXin);
        auto *tab = dynamic_cast<LQTarvoViewController *>(
            LQMainViewControllerHelper::defaultHelper().yaoXinVC().get());
        LQYaoXinTableView *list = tab ? tab->yaoxinTableView() : nullptr;
        if (!list)
            return;
        for (int i = 0; i < list->dataArray().size(); ++i) {
            if (list->dataArray()[i]->uid != kTourFriend)
                continue;
            // Scroll and layout come before the conversion to window coordinates, because the
            // row's place in the window depends on the scroll offset.
            list->scrollToRowAtIndexPath({ 0, i }, ui::TableView::ScrollPosition::Middle, false);
            list->layoutIfNeeded();
            const QRectF rect = list->rectForRowAtIndexPath({ 0, i });
            window().tap(list->convertPointTo(rect.center(), &window()));
            return;
        }
    };
    Step openOne { "redpacket-open-0.4s",
        [] { redPacketTourTap(redPacketTourChat(), redPacketTourSeeded("seed-normal-1")); },
        redPacketTourDialogShown, kRedPacketWaitMs };
    // Set apart from the initializer, which is why the three opening steps are built before the
    // list. The value matches the time in the step's name, 400 for 0.4s, so change the two
    // together.
    openOne.handClockMs = 400;
    Step openTwo { "redpacket-open-0.9s",
        [] {
            // The first packet's dialog is closed before the second packet is tapped, since both
            // use the same shared view.
            redPacketTourCloseDialog();
            redPacketTourTap(redPacketTourChat(), redPacketTourSeeded("seed-normal-2"));
        },
        [] {
            const auto row = redPacketTourSeeded("seed-normal-2");
            // The dialog alone could be the one from the step before, so the second packet's own
            // state must also have become "1".
            return redPacketTourDialogShown() && row && row->state == "1";
        },
        kRedPacketWaitMs };
    openTwo.handClockMs = 900;
    Step openPassword { "redpacket-open-1.2s",
        [this] {
            // Clears the tip that the password-tip step before this one brought up, then sends the
            // password as a chat message. The password packet is opened by that message and not by
            // a tap on its bubble.
            LQChatInputTipView::shareTipView().setIsShow(false);
            if (auto *chat = redPacketTourChat()) {
                chat->chatInputView()->chatTextView().textView().setText(kTourPassword);
                // The text is set from code, so the button is enabled explicitly before it is
                // tapped.
                chat->chatInputView()->chatTextView().setSendBtnEnable(true);
                tapView(&chat->chatInputView()->chatTextView().sendBtn());
            }
        },
        [] {
            const auto row = redPacketTourSeeded("seed-password-1");
            return redPacketTourDialogShown() && row && row->state == "1";
        },
        kRedPacketWaitMs };
    openPassword.handClockMs = 1200;
    return {
        { "redpacket-chat", openFriendChat,
            [this] {
                auto *chat = redPacketTourChat();
                // Waits for the seeded password packet as well as the screen, so later steps find
                // the chat's rows already loaded.
                return chat && screenShown(chat) && redPacketTourSeeded("seed-password-1");
            },
            kRedPacketWaitMs },
        { "redpacket-send-password",
            [this] {
                if (auto *chat = redPacketTourChat())
                    tapView(chat->chatInputView()->chatToolView().buttonForType(
                        LQChatToolView::RedPacket));
            },
            [this] {
                // Filled in once the screen has come up.
                auto *send = redPacketTourSendScreen(topScreen());
                // The form is filled from the check and not from the action, because the screen is
                // still coming up when the action returns.
                if (!send || send->appearState() != ui::ViewController::AppearState::Appeared)
                    return false;
                LQSendPasswordRedPacketView &form = *send->passwordView();
                // The check can run more than once, and the empty test makes the typing happen a
                // single time. Without it a second run would insert "88" again, which could leave
                // "8888" and never match.
                if (form.amountTextField().text().isEmpty()) {
                    form.passwordTextField().becomeFirstResponder();
                    form.passwordTextField().insertText(QStringLiteral("好运来"));
                    form.amountTextField().becomeFirstResponder();
                    form.amountTextField().insertText("88");
                }
                return form.amountTextField().text() == "88";
            } },
        { "redpacket-send-normal",
            [this] {
                if (auto *send = redPacketTourSendScreen(topScreen())) {
                    tapView(&send->normalRedPacketBtn());
                    send->normalView()->amountTextField().becomeFirstResponder();
                    send->normalView()->amountTextField().insertText("8");
                }
            },
            [this] {
                auto *send = redPacketTourSendScreen(topScreen());
                // An x offset above 0 shows that the scroll view has moved sideways from the
                // password form to the normal one.
                return send && send->contentScrollView().contentOffset().x() > 0
                    && send->normalView()->amountTextField().text() == "8";
            } },
        { "redpacket-bubbles",
            [this] {
                if (auto *send = redPacketTourSendScreen(topScreen()))
                    tapView(&send->normalView()->confirmBtn());
            },
            [this] {
                auto *chat = redPacketTourChat();
                const auto own = redPacketTourOwnPacket();
                const bool noticed = bool(redPacketTourRow(
                    [](const auto &row) { return row.cid == QLatin1String("2020"); }));
                // Four things must hold before the picture is ready: the own packet is in the
                // chat, its state is "1", a row with cid "2020" has arrived, and the send screen
                // has gone.
                if (!chat || !own || own->state != "1" || !noticed
                    || redPacketTourSendScreen(topScreen()))
                    return false;
                // The own packet was found, so the list has at least one row and the index cannot
                // be negative: 12 rows give row 11.
                chat->chatTableView()->scrollToRowAtIndexPath(
                    { 0, int(chat->dataSourceHelper()->numberOfDataSource()) - 1 },
                    ui::TableView::ScrollPosition::Bottom, false);
                return true;
            },
            kRedPacketWaitMs },
        openOne,
        openTwo,
        { "redpacket-password-tip",
            [] {
                redPacketTourCloseDialog();
                // Unlike the other packets, tapping this one is expected to bring up the input
                // tip, which is what the check looks for. The next step then supplies the
                // password.
                redPacketTourTap(redPacketTourChat(), redPacketTourSeeded("seed-password-1"));
            },
            [] { return LQChatInputTipView::shareTipView().isShow(); } },
        openPassword,
        { "redpacket-expired",
            [] {
                redPacketTourCloseDialog();
                redPacketTourTap(redPacketTourChat(), redPacketTourSeeded("seed-expired-1"));
            },
            [] {
                // The tip text is compared as well, because the shared dialog may still be showing
                // for another packet.
                return redPacketTourDialogShown()
                    && LQOpenRedPacketView::sharedOpenView()->tipLabel().text()
                    == LQOpenRedPacketView::kExpiredTip;
            } },
        { "redpacket-detail", [] { redPacketTourCloseDialog(); },
            [this] {
                // The user's own packet shows its details once the dialog has gone.
                if (!redPacketTourDialogShown() && !redPacketTourDetail(topScreen()))
                    redPacketTourTap(redPacketTourChat(), redPacketTourOwnPacket());
                // The top screen is read again because the tap above may just have opened the
                // details. That tap sits in the check so that it waits for the dialog to close,
                // and it is repeated on later runs until the details appear.
                auto *detail = redPacketTourDetail(topScreen());
                return detail && detail->appearState() == ui::ViewController::AppearState::Appeared
                    && !redPacketTourDialogShown();
            } },
        { "redpacket-back",
            [this] {
                if (auto *detail = redPacketTourDetail(topScreen()))
                    detail->onClickClose();
            },
            [this] {
                auto *chat = redPacketTourChat();
                if (!chat || redPacketTourDetail(topScreen()))
                    return false;
                if (ui::NavigationController *nav = chat->navigationController())
                    nav->popViewController(false);
                // The pop happens inside the check, once the details have closed. A run that
                // starts without the chat returns false above, so success is reported only by the
                // run that pops, and this relies on the pop taking effect at once.
                return !redPacketTourChat();
            } },
    };
}
