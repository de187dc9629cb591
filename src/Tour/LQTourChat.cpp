// The tour's chat walk: the service chat from the drawer, a text with an
// emotion sent and answered, the emotion panel, the chat reopened with its
// draft, then a photo picked and sent and a voice message, each answered.
#include "LQTour.h"

#include "Button.h"
#include "DrawerController.h"
#include "LQButton.h"
#include "LQChatEmotionView.h"
#include "LQChatImageCell.h"
#include "LQChatInputView.h"
#include "LQChatPhotoView.h"
#include "LQChatTextView.h"
#include "LQChatToolView.h"
#include "LQChatVoiceCell.h"
#include "LQCustomSettingItem.h"
#include "LQEmotionCollectionViewCell.h"
#include "LQFullImageViewController.h"
#include "LQLeftSliderMainViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQPhotoCollectionViewCell.h"
#include "LQSelectImageCollectionViewCell.h"
#include "LQSelectImageViewController.h"
#include "LQSingleChatSocketManager.h"
#include "LQSingleChatViewController.h"
#include "LQTextView.h"
#include "NavigationController.h"
#include "VoiceCodec.h"
#include "VoiceRecorder.h"
#include "Window.h"

#include <QFile>

#include <algorithm>

namespace
{

// Used in two ways: as the limit of the waitFor calls inside actions, and as the last member of
// the steps that wait on a reply or on images. Steps that leave it out take the default of Step.
// An action with its own waits can spend this time before its check even starts; chat-voice has
// two such waits.
constexpr int kChatWaitMs = 8000;
// Typed into the input and later searched for in the rows by exact equality, so the send and the
// check must share this one constant.
const QString kTourText = QStringLiteral("你好[微笑]，想问一下充值的事");
const QString kTourDraft = QStringLiteral("还有一个问题");

// The chat is pushed on the current tab, under the drawer that holds the tabs.
LQSingleChatViewController *openChat()
{
    // Looked up afresh by each action and check, because chat-draft pops the chat and opens it
    // again; a pointer kept from an earlier step could be stale. Null means another screen is on
    // top, which chat-back takes as its success.
    ui::NavigationController *nav
        = LQMainViewControllerHelper::defaultHelper().currentNavigationController();
    return nav ? dynamic_cast<LQSingleChatViewController *>(nav->topViewController()) : nullptr;
}

// The first view of a kind in the tree under view (a panel in the keyboard's place).
template <class Kind> Kind *chatTourFind(const ui::View &view)
{
    // The view itself is tested before its children, so a search from the window can return the
    // window. The const_cast lets checks that hold only a const view share the search; the result
    // is not owned and lasts as long as its view.
    if (auto *found = dynamic_cast<Kind *>(const_cast<ui::View *>(&view)))
        return found;
    // Depth first: the whole subtree of an earlier sibling is searched before a later sibling is
    // looked at.
    for (const auto &child : view.subviews())
        if (Kind *found = chatTourFind<Kind>(*child))
            return found;
    return nullptr;
}

// A presented screen (the album picker's stack) once it has come to rest.
template <class Screen> Screen *chatTourPresented(ui::ViewController *top)
{
    // A null or different top screen gives null. A screen outside a navigation controller counts
    // as at rest, since there is no transition to wait for.
    auto *screen = dynamic_cast<Screen *>(top);
    ui::NavigationController *nav = screen ? screen->navigationController() : nullptr;
    return screen && !(nav && nav->isTransitioning()) ? screen : nullptr;
}

// The newest row of a kind from uid, after the row at from.
LQSingleChatMessagePtr chatTourRowAfter(LQSingleChatViewController *chat,
    const LQSingleChatMessagePtr &from, const QString &cid, const QString &uid)
{
    if (!chat || !from)
        return nullptr;
    const auto &rows = chat->dataSourceHelper()->dataSource();
    auto it = std::find(rows.begin(), rows.end(), from);
    if (it == rows.end())
        return nullptr;
    LQSingleChatMessagePtr found;
    // The walk starts one past from, so that row never answers itself, and it doesn't stop at a
    // match, so the last one wins. With rows own picture, service picture, service text, service
    // picture, and from the first, the fourth is returned.
    for (++it; it != rows.end(); ++it)
        if ((*it)->cid == cid && (*it)->uid == uid)
            found = *it;
    return found;
}

// The user's own newest row of a kind.
LQSingleChatMessagePtr chatTourOwnRow(LQSingleChatViewController *chat, const QString &cid)
{
    if (!chat)
        return nullptr;
    const auto &rows = chat->dataSourceHelper()->dataSource();
    // Walked from the end, because new rows are at the bottom of the list; the first match is
    // therefore the newest.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if ((*it)->cid == cid && (*it)->uid == LQSingleChatSocketManager::ownUid())
            return *it;
    return nullptr;
}

bool chatTourDelivered(const LQSingleChatMessagePtr &row)
{
    // Both tests are needed: a message that is no longer pending may have failed, and one not
    // marked as failed may still be waiting for its receipt. A null row counts as not delivered,
    // so callers can pass a lookup's result straight in.
    return row && row->isFail != "1"
        && !LQSingleChatSocketManager::sharedManager().isPending(row->msgid);
}

// Gives null when the row isn't listed, has no cell at present, or is shown by another kind of
// cell. The caller gets a plain pointer and the local handle ends on return, so use it at once and
// look it up again after any wait.
template <class Cell>
Cell *chatTourCellOf(LQSingleChatViewController *chat, const LQSingleChatMessagePtr &row)
{
    if (!chat || !row)
        return nullptr;
    const auto &rows = chat->dataSourceHelper()->dataSource();
    const auto it = std::find(rows.begin(), rows.end(), row);
    if (it == rows.end())
        return nullptr;
    // The table has the rows in section 0 in data source order, so a row at position 3 is asked
    // for as { 0, 3 }.
    const auto cell = chat->chatTableView()->cellForRowAtIndexPath({ 0, int(it - rows.begin()) });
    return dynamic_cast<Cell *>(cell.get());
}

// The user's own text is listed, its receipt has come, and the service answered it.
bool textAnswered(LQSingleChatViewController *chat, const QString &text)
{
    if (!chat)
        return false;
    const auto &rows = chat->dataSourceHelper()->dataSource();
    const auto sent = std::find_if(
        rows.begin(), rows.end(), [&](const auto &row) { return row->content == text; });
    if (sent == rows.end() || LQSingleChatSocketManager::sharedManager().isPending((*sent)->msgid)
        || (*sent)->isFail == "1")
        return false;
    // Only rows below the sent text count. A service greeting that stood in the chat beforehand
    // would otherwise pass for the answer.
    return std::any_of(sent + 1, rows.end(),
        [](const auto &row) { return row->uid == LQSingleChatViewController::kServiceUid; });
}

} // namespace

// Each step is a name, an action and a check that must come true, with an optional wait. The order
// matters, as a step starts from the screen the one before it left: the faces need the open
// emotion panel, the preview needs the album picker. Many of the lambdas hold this, so the tour
// must outlive the returned steps.
std::vector<LQTour::Step> LQTour::chatSteps()
{
    return {
        { "chat-service", [] { openDrawerItem(QStringLiteral("我的客服")); },
            [this] {
                auto *chat = openChat();
                return chat && drawerFraction(0) && screenShown(chat)
                    && chat->dataSourceHelper()->numberOfDataSource() > 0;
            } },
        { "chat-text",
            [this] {
                if (auto *chat = openChat()) {
                    // The text is set in code, not typed, so the send button is enabled explicitly
                    // before it is tapped.
                    chat->chatInputView()->chatTextView().textView().setText(kTourText);
                    chat->chatInputView()->chatTextView().setSendBtnEnable(true);
                    tapView(&chat->chatInputView()->chatTextView().sendBtn());
                }
            },
            [] { return textAnswered(openChat(), kTourText); }, kChatWaitMs },
        { "chat-emotion-panel",
            [this] {
                if (auto *chat = openChat())
                    tapView(chat->chatInputView()->chatToolView().buttonForType(
                        LQChatToolView::Emotion));
            },
            [this] {
                auto *chat = openChat();
                const LQChatEmotionView *panel = chatTourFind<LQChatEmotionView>(window());
                return chat && chat->chatInputView()->keyboardHeight() > 0 && panel
                    && !panel->dataSource().empty();
            } },
        // The panel's page once every face on it has come: no two alike.
        { "emotion-panel-faces", {},
            [this] {
                const LQChatEmotionView *panel = chatTourFind<LQChatEmotionView>(window());
                if (!panel)
                    return false;
                // Laid out first so that the visible cells match the current page. The empty test
                // below matters because all_of is true for an empty range, which would pass a
                // panel with no faces.
                panel->emotionCollectionView().layoutIfNeeded();
                const auto cells = panel->emotionCollectionView().visibleCells();
                return !cells.empty()
                    && std::all_of(cells.begin(), cells.end(), [](const auto &cell) {
                           const auto *face
                               = dynamic_cast<const LQEmotionCollectionViewCell *>(cell.get());
                           return face && !face->emotionImageView().image().isNull();
                       });
            },
            kChatWaitMs },
        { "chat-draft",
            [this] {
                auto *chat = openChat();
                if (!chat)
                    return;
                // The draft is left unsent, the chat is popped without animation and then opened
                // again from the drawer. After the pop the old chat pointer isn't touched; the
                // check fetches the chat anew and expects both the draft and the raised input.
                chat->chatInputView()->chatTextView().textView().setText(kTourDraft);
                if (ui::NavigationController *nav = chat->navigationController())
                    nav->popViewController(false);
                settle();
                openDrawerItem(QStringLiteral("我的客服"));
            },
            [this] {
                auto *chat = openChat();
                return chat && drawerFraction(0) && screenShown(chat)
                    && chat->chatInputView()->chatTextView().textView().text() == kTourDraft
                    && chat->chatInputView()->keyboardHeight() > 0;
            } },
        // Two photos marked in the panel, the album picker, one photo picked
        // and previewed, sent from the preview; the service answers with it.
        { "chat-photo-panel",
            [this] {
                auto *chat = openChat();
                if (!chat)
                    return;
                tapView(
                    chat->chatInputView()->chatToolView().buttonForType(LQChatToolView::Camera));
                LQChatPhotoView *panel = nullptr;
                // Takes panel by reference because it is still null here and is filled in by the
                // wait below. Call it only once panel is set; the wait tests panel first for that
                // reason.
                const auto cellAt = [&panel](int item) {
                    const auto cell = panel->collectionView().cellForItemAtIndexPath({ 0, item });
                    return dynamic_cast<LQPhotoCollectionViewCell *>(cell.get());
                };
                waitFor(
                    [&] {
                        panel = chatTourFind<LQChatPhotoView>(window());
                        return panel && chat->chatInputView()->keyboardHeight() > 0 && cellAt(0)
                            && cellAt(1);
                    },
                    kChatWaitMs);
                if (!panel)
                    return;
                settle(); // the panel has come up
                window().layoutIfNeeded(); // the marks where they are drawn
                // Cells are fetched again after the layout, and a missing one is skipped. The
                // check then wants exactly two marked photos.
                for (int item : { 0, 1 })
                    if (LQPhotoCollectionViewCell *cell = cellAt(item))
                        tapView(&cell->selectBtn());
            },
            [this] {
                const LQChatPhotoView *panel = chatTourFind<LQChatPhotoView>(window());
                return panel && panel->selection().selectedImages.size() == 2;
            } },
        { "chat-album-picker",
            [this] {
                if (LQChatPhotoView *panel = chatTourFind<LQChatPhotoView>(window()))
                    tapView(&panel->btnAlbum());
            },
            [this] {
                const auto *picker = chatTourPresented<LQSelectImageViewController>(topScreen());
                return picker && !picker->dataSource().isEmpty()
                    && picker->collectionView().cellForItemAtIndexPath({ 0, 0 });
            } },
        { "chat-photo-preview",
            [this] {
                auto *picker = chatTourPresented<LQSelectImageViewController>(topScreen());
                if (!picker)
                    return;
                window().layoutIfNeeded();
                const auto cell = picker->collectionView().cellForItemAtIndexPath({ 0, 0 });
                // The photo is marked before the preview opens. The check expects one selected
                // image, although two were marked in the panel, so the picker's selection has to
                // be separate from the panel's.
                if (auto *photo = dynamic_cast<LQSelectImageCollectionViewCell *>(cell.get()))
                    tapView(&photo->selectBtn());
                tapView(&picker->previewBtn());
                LQFullImageViewController *preview = nullptr;
                // The tap that brings up the bars waits until the preview is at rest and its
                // current page has an image.
                waitFor(
                    [&] {
                        preview = chatTourPresented<LQFullImageViewController>(topScreen());
                        return preview && !preview->shownImage(preview->currentPage()).isNull();
                    },
                    kChatWaitMs);
                if (preview)
                    tapView(&preview->collectionView()); // the bars with the send button
            },
            [this] {
                const auto *preview = chatTourPresented<LQFullImageViewController>(topScreen());
                return preview && preview->isbarViewDisplay()
                    && preview->selection().selectedImages.size() == 1;
            } },
        { "chat-picture",
            [this] {
                // Fetched while the preview still covers it: the picker is presented over the
                // tabs, so the chat stays on top of its own navigation stack. Rows with cid 2002
                // are the ones shown by LQChatImageCell.
                auto *chat = openChat();
                if (auto *preview = chatTourPresented<LQFullImageViewController>(topScreen()))
                    tapView(&preview->sendBtn());
                waitFor([chat] { return chatTourOwnRow(chat, QStringLiteral("2002")) != nullptr; },
                    kChatWaitMs);
                if (chat)
                    chat->chatInputView()->resignInputViewFirstResponder();
            },
            [] {
                auto *chat = openChat();
                const auto sent = chatTourOwnRow(chat, QStringLiteral("2002"));
                // The lookups chain on null: without a chat or a sent row there is no answer, no
                // cell, and the check is simply false until the next try. Both cells must have
                // their image loaded, not just be listed.
                const auto answer = chatTourRowAfter(
                    chat, sent, QStringLiteral("2002"), LQSingleChatViewController::kServiceUid);
                const LQChatImageCell *sentCell = chatTourCellOf<LQChatImageCell>(chat, sent);
                const LQChatImageCell *answerCell = chatTourCellOf<LQChatImageCell>(chat, answer);
                return chatTourDelivered(sent) && sentCell && !sentCell->currentImage().isNull()
                    && answerCell && !answerCell->currentImage().isNull();
            },
            kChatWaitMs },
        // A two-second recording sent as a voice message; the service's voice answer plays.
        { "chat-voice",
            [this] {
                auto *chat = openChat();
                if (!chat)
                    return;
                media::VoiceRecorder recorder;
                if (recorder.start().isEmpty())
                    return;
                // Samples divided by the rate are seconds, so 2 * kVoiceRate samples make the two
                // seconds. The same division below gives the length sent with the message.
                waitFor([&recorder] { return recorder.samplesRecorded() >= 2 * media::kVoiceRate; },
                    kChatWaitMs);
                if (!recorder.stop())
                    return;
                // Read only after stop has succeeded, when the recording is finished. Any early
                // return here leaves nothing sent, and the step's check then fails.
                QFile file(recorder.path());
                if (!file.open(QIODevice::ReadOnly))
                    return;
                const QString seconds
                    = QString::number(recorder.samplesRecorded() / media::kVoiceRate);
                chat->sendVoiceData(
                    *chat->chatInputView(), file.readAll(), seconds, recorder.path());
                // Looked up once, so sendVoiceData must have listed the row by the time it
                // returns. With a null row the wait below could not succeed.
                const auto sent = chatTourOwnRow(chat, QStringLiteral("2004"));
                LQSingleChatMessagePtr answer;
                waitFor(
                    [&] {
                        answer = chatTourRowAfter(chat, sent, QStringLiteral("2004"),
                            LQSingleChatViewController::kServiceUid);
                        return chatTourDelivered(sent)
                            && chatTourCellOf<LQChatVoiceCell>(chat, answer);
                    },
                    kChatWaitMs);
                settle();
                // The cell is looked up again, since the table may have changed while settling.
                // Without an answer there is no cell and no tap.
                if (LQChatVoiceCell *cell = chatTourCellOf<LQChatVoiceCell>(chat, answer))
                    tapView(&cell->playButton());
            },
            [] {
                auto *chat = openChat();
                const auto sent = chatTourOwnRow(chat, QStringLiteral("2004"));
                const auto answer = chatTourRowAfter(
                    chat, sent, QStringLiteral("2004"), LQSingleChatViewController::kServiceUid);
                const LQChatVoiceCell *cell = chatTourCellOf<LQChatVoiceCell>(chat, answer);
                // True only while the answer is sounding, so the check has to run during playback.
                return cell && cell->isPlaying();
            },
            kChatWaitMs },
        { "chat-back",
            [] {
                if (auto *chat = openChat()) {
                    // Emptied before leaving, because text left in the input comes back as a draft
                    // when the chat is reopened, as chat-draft shows.
                    chat->chatInputView()->chatTextView().textView().setText({});
                    chat->chatInputView()->resignInputViewFirstResponder();
                    if (ui::NavigationController *nav = chat->navigationController())
                        nav->popViewController(false);
                }
            },
            [] { return !openChat(); } },
    };
}
