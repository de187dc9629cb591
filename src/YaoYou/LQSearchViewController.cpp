/*
 * Runs the local search screen: a field in a home-made top bar above three views that share one
 * area, namely the placeholder, the history and the results. Typing, the return key and a tap in
 * the history all end in searchContentWithKeyword, which queries friends, chats and rooms and
 * decides which view is visible. The placeholder is never hidden; it appears when both lists above
 * it are. The init methods depend on each other and run in the order given in viewDidLoad.
 */
#include "LQSearchViewController.h"

#include "Button.h"
#include "LQEmptyView.h"
#include "LQSearchDBOperate.h"
#include "LQSearchHistoryTableView.h"
#include "LQSearchResultTableView.h"
#include "LQYaoYouStyle.h"
#include "Label.h"
#include "NavigationController.h"
#include "TextInput.h"

namespace
{
constexpr qreal kLocalSearchFieldX = 10;
constexpr qreal kLocalSearchFieldY = 27;
constexpr qreal kLocalSearchFieldHeight = 30;
constexpr qreal kLocalSearchCancelWidth = 56;
} // namespace

LQSearchViewController::LQSearchViewController()
{
    // The screen draws its own bar of kBarHeight, so the navigation controller's bar would be a
    // second one.
    setNavigationBarHidden(true);
    setStatusBarStyle(StatusBarStyle::Default);
}

LQSearchViewController::~LQSearchViewController()
{
    // The field is shared and could outlive the screen, so it must drop its pointer to it. It is
    // null if the view was never loaded.
    if (m_xTextField)
        m_xTextField->setDelegate(nullptr);
}

void LQSearchViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    // Added before the two lists so that it lies beneath them and shows through when both are
    // hidden.
    m_placeholder = std::make_shared<LQEmptyView>();
    m_placeholder->contentLabel->setText(QStringLiteral("没有找到相关结果"));
    view()->addSubview(m_placeholder);
    // The order matters: initTextField adds the field to the bar made by initNav, and
    // initTableView hands the field to the results' callback.
    initNav();
    initTextField();
    initTableView();
}

void LQSearchViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    // The page is for typing: keys go to the field from the start.
    m_xTextField->becomeFirstResponder();
}

void LQSearchViewController::initNav()
{
    setTitle(QStringLiteral("搜索"));
    m_topBar = std::make_shared<ui::View>();
    m_topBar->setBackgroundColor(LQYaoYouStyle::kHeaderBackground);
    m_cancelButton = std::make_shared<ui::Button>();
    m_cancelButton->setTitle(QStringLiteral("取消"));
    m_cancelButton->setTitleColor(Qt::white);
    m_cancelButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { cancelClick(); });
    m_topBar->addSubview(m_cancelButton);
    view()->addSubview(m_topBar);
}

void LQSearchViewController::initTextField()
{
    m_xTextField = std::make_shared<ui::TextField>();
    m_xTextField->setBackgroundColor(Qt::white);
    m_xTextField->setCornerRadius(4);
    m_xTextField->setPlaceholder(QStringLiteral("搜索耀友/聊天记录"));
    m_xTextField->setReturnKeyType(ui::ReturnKeyType::Search);
    m_xTextField->setDelegate(this);
    // The handler uses this, so its subscription is kept as a member and ends with the screen.
    m_editingChanged = m_xTextField->onEditing(ui::TextField::EditingEvent::Changed,
        [this](ui::TextField &) { textFieldEditingChanged(); });
    m_topBar->addSubview(m_xTextField);
}

void LQSearchViewController::initTableView()
{
    m_searchHistoryTableView = std::make_shared<LQSearchHistoryTableView>(QRectF());
    m_searchResultTableView = std::make_shared<LQSearchResultTableView>(QRectF());
    // The screen starts with the history; the results stay hidden until a search finds something.
    m_searchResultTableView->setHidden(true);
    view()->addSubview(m_searchHistoryTableView);
    view()->addSubview(m_searchResultTableView);
    // A weak pointer keeps the results' callback from extending the field's life; after the field
    // has gone a tap just skips the keyboard step.
    const std::weak_ptr<ui::View> field = m_xTextField;
    m_searchResultTableView->tapped = [field] {
        if (auto shown = field.lock())
            ui::TextInput::endEditing(*shown, true);
    };
    // The history list lives in the screen's view: the block cannot outlive the screen.
    m_searchHistoryTableView->searchContentBlock = [this](const QString &keyword) {
        // The field takes over the tapped keyword, and the search is started directly instead of
        // through submit().
        m_xTextField->setText(keyword);
        searchContentWithKeyword(keyword);
        ui::TextInput::endEditing(*view(), true);
    };
}

// The field fills what the cancel button leaves free. At a width of 320 it runs from x 10 for 254
// points and ends at 264, exactly where the 56-point button begins. The three content views get
// the same frame below the bar, since hiding decides which one is seen.
void LQSearchViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    const QRectF box = view()->bounds();
    m_topBar->setFrame({ 0, 0, box.width(), kBarHeight });
    m_xTextField->setFrame({ kLocalSearchFieldX, kLocalSearchFieldY,
        box.width() - kLocalSearchFieldX - kLocalSearchCancelWidth, kLocalSearchFieldHeight });
    m_cancelButton->setFrame({ box.width() - kLocalSearchCancelWidth, kLocalSearchFieldY,
        kLocalSearchCancelWidth, kLocalSearchFieldHeight });
    const QRectF lists(0, kBarHeight, box.width(), box.height() - kBarHeight);
    m_placeholder->setFrame(lists);
    m_searchHistoryTableView->setFrame(lists);
    m_searchResultTableView->setFrame(lists);
}

// Queries all three sources before touching the lists. One hit of any kind, even a room alone,
// brings up the results, while no hit at all hides both lists and uncovers the placeholder. The
// history ends up hidden either way.
void LQSearchViewController::searchContentWithKeyword(const QString &keyword)
{
    LQSearchResultTableView &results = *m_searchResultTableView;
    results.keyword = keyword;
    auto friends = LQSearchDBOperate::searchFriendsWithKeyword(keyword);
    auto chats = LQSearchDBOperate::searchSingleChatMessageWithKeyword(keyword);
    auto rooms = LQSearchDBOperate::searchLikeVevOzevWithKeyword(keyword);
    if (friends.isEmpty() && chats.isEmpty() && rooms.isEmpty()) {
        // The placeholder shows; the results keep what they held.
        results.setHidden(true);
        m_searchHistoryTableView->setHidden(true);
        return;
    }
    m_searchHistoryTableView->setHidden(true);
    results.setHidden(false);
    // The emptiness test above had to come first, as the lists are moved from here. reloadData
    // follows once all arrays are in place, because the table reads them directly.
    results.friendsArray = std::move(friends);
    results.chatHistoryArray = std::move(chats);
    results.vevOzevArray = std::move(rooms);
    results.reloadData();
}

void LQSearchViewController::textFieldEditingChanged()
{
    const QString text = m_xTextField->text();
    searchContentWithKeyword(text);
    // Has to come after the search, which hides the history whatever it finds. Clearing the field
    // thus brings the history back in place of results or placeholder.
    if (text.isEmpty()) {
        m_searchResultTableView->setHidden(true);
        m_searchHistoryTableView->setHidden(false);
    }
}

bool LQSearchViewController::textFieldShouldReturn(ui::TextField &)
{
    submit();
    return true;
}

// Stores the keyword before searching, so it enters the history even when nothing is found. Typing
// alone never stores one.
void LQSearchViewController::submit()
{
    m_xTextField->resignFirstResponder();
    const QString text = m_xTextField->text();
    m_searchHistoryTableView->submit(text);
    searchContentWithKeyword(text);
    ui::TextInput::endEditing(*view(), true);
}

void LQSearchViewController::cancelClick()
{
    // Without a navigation controller there is nothing to pop, and the tap has no effect.
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}
