// The tour's chat walk: the service chat from the drawer, a text with an
// emotion sent and answered, the emotion panel, and the chat reopened with its draft.
#include "LQTour.h"

#include "Button.h"
#include "DrawerController.h"
#include "LQChatEmotionView.h"
#include "LQChatInputView.h"
#include "LQChatTextView.h"
#include "LQChatToolView.h"
#include "LQCustomSettingItem.h"
#include "LQLeftSliderMainViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQSingleChatSocketManager.h"
#include "LQSingleChatViewController.h"
#include "LQTextView.h"
#include "NavigationController.h"
#include "Window.h"

#include <algorithm>

namespace {

constexpr int kChatWaitMs = 8000;
// textAnswered() looks for a row whose content equals this string exactly, so the text sent and
// the text checked have to stay the same constant.
const QString kTourText = QStringLiteral("你好[微笑]，想问一下充值的事");
const QString kTourDraft = QStringLiteral("还有一个问题");

// The chat is pushed on the current tab, under the drawer that holds the tabs.
LQSingleChatViewController *openChat()
{
    // Null when the tab has no navigation controller or another screen is on top. The last step
    // relies on this: a null result is its sign that the chat was left.
    ui::NavigationController *nav = LQMainViewControllerHelper::defaultHelper().currentNavigationController();
    return nav ? dynamic_cast<LQSingleChatViewController *>(nav->topViewController()) : nullptr;
}

void openServiceChatFromDrawer()
{
    // The drawer is opened without animation and the item's handler is called directly instead of
    // being tapped. The item is found by its title, so if that title changes, no chat opens and
    // the step's check stays false.
    auto &helper = LQMainViewControllerHelper::defaultHelper();
    if (const auto &drawer = helper.leftSliderController())
        drawer->openDrawer(false);
    if (const auto &menu = helper.leftSliderVC()) {
        for (const auto &item : menu->items()) {
            if (item->title == QStringLiteral("我的客服") && item->itemClick)
                item->itemClick(*item);
        }
    }
}

const LQChatEmotionView *emotionPanel(const ui::View &view)
{
    // Searches depth first, starting with the view itself, and returns the first panel found. It
    // does not look at whether the panel is hidden, so callers need a further sign that it is up.
    if (const auto *panel = dynamic_cast<const LQChatEmotionView *>(&view))
        return panel;
    for (const auto &child : view.subviews())
        if (const LQChatEmotionView *panel = emotionPanel(*child))
            return panel;
    return nullptr;
}

// The user's own text is listed, its receipt has come, and the service answered it.
bool textAnswered(LQSingleChatViewController *chat, const QString &text)
{
    if (!chat)
        return false;
    const auto &rows = chat->dataSourceHelper()->dataSource();
    // Takes the first row with this content. A row that is still pending or marked as failed does
    // not count as sent.
    const auto sent = std::find_if(rows.begin(), rows.end(), [&](const auto &row) { return row->content == text; });
    if (sent == rows.end() || LQSingleChatSocketManager::sharedManager().isPending((*sent)->msgid)
        || (*sent)->isFail == "1")
        return false;
    // Only rows after the sent one are searched, so a service message that was listed before it is
    // not taken for the answer. sent + 1 is valid because the end iterator was ruled out above.
    return std::any_of(sent + 1, rows.end(),
                       [](const auto &row) { return row->uid == LQSingleChatViewController::kServiceUid; });
}

} // namespace

std::vector<LQTour::Step> LQTour::chatSteps()
{
    // Each step pairs an action with a check, and some add a longer wait. The order matters: the
    // text and emotion steps work on the chat that the first step opened, and the last one leaves
    // it.
    return {
        {"chat-service", [] { openServiceChatFromDrawer(); },
         [this] {
             auto *chat = openChat();
             qInfo("DBG chat=%d drawer=%d shown=%d rows=%d", chat != nullptr, drawerFraction(0), chat && screenShown(chat), chat ? int(chat->dataSourceHelper()->numberOfDataSource()) : -1);
             // A chat on top of the stack is not enough: the drawer must be closed again, the
             // screen shown and at least one row loaded.
             return chat && drawerFraction(0) && screenShown(chat) && chat->dataSourceHelper()->numberOfDataSource() > 0;
         }},
        {"chat-text",
         [this] {
             if (auto *chat = openChat()) {
                 chat->chatInputView()->chatTextView().textView().setText(kTourText);
                 // The button is enabled by hand, so the tap does not depend on the field reacting
                 // to text set from code.
                 chat->chatInputView()->chatTextView().setSendBtnEnable(true);
                 tapView(&chat->chatInputView()->chatTextView().sendBtn());
             }
         },
         [this] { return textAnswered(openChat(), kTourText); }, kChatWaitMs},
        {"chat-emotion-panel",
         [this] {
             if (auto *chat = openChat())
                 tapView(chat->chatInputView()->chatToolView().buttonForType(LQChatToolView::Emotion));
         },
         [this] {
             auto *chat = openChat();
             const LQChatEmotionView *panel = emotionPanel(window());
             // The height shows that the input area is raised, and the data source that the panel
             // has emotions to draw; finding the panel alone would prove neither.
             return chat && chat->chatInputView()->keyboardHeight() > 0 && panel && !panel->dataSource().empty();
         }},
        {"chat-draft",
         [this] {
             auto *chat = openChat();
             if (!chat)
                 return;
             // The draft is typed but not sent, then the chat is popped and opened again through
             // the drawer. settle() stands between the two so that they do not run into each
             // other.
             chat->chatInputView()->chatTextView().textView().setText(kTourDraft);
             if (ui::NavigationController *nav = chat->navigationController())
                 nav->popViewController(false);
             settle();
             openServiceChatFromDrawer();
         },
         [this] {
             auto *chat = openChat();
             // Compared with the field of the chat now on top, so the check passes only if the
             // draft is there after reopening.
             return chat && drawerFraction(0) && screenShown(chat)
                 && chat->chatInputView()->chatTextView().textView().text() == kTourDraft
                 && chat->chatInputView()->keyboardHeight() > 0;
         }},
        {"chat-back",
         [this] {
             if (auto *chat = openChat()) {
                 // Emptied before the pop, since text left in the field would come back as a
                 // draft, as the step before shows.
                 chat->chatInputView()->chatTextView().textView().setText({});
                 chat->chatInputView()->resignInputViewFirstResponder();
                 if (ui::NavigationController *nav = chat->navigationController())
                     nav->popViewController(false);
             }
         },
         [this] { return !openChat(); }},
    };
}
