#pragma once

#include "LQBaseViewController.h"
#include "TextField.h"
#include "TextFieldDelegate.h"

namespace ui
{
class Button;
}
class LQEmptyView;
class LQSearchHistoryTableView;
class LQSearchResultTableView;

// "搜索": the local search of the user's own friends, chat records and
// followed rooms while the user types. Submitted keywords join the history;
// a hit opens the friend's space or the chat. Nothing goes to the server.
class LQSearchViewController : public LQBaseViewController, private ui::TextFieldDelegate
{
public:
    static constexpr qreal kBarHeight = 64;

    LQSearchViewController();
    ~LQSearchViewController() override;

    void searchContentWithKeyword(const QString &keyword);
    // What typing and the return key do with the field's text.
    void textFieldEditingChanged();
    void submit();
    void cancelClick();

    ui::TextField &xTextField() const { return *m_xTextField; }
    LQSearchHistoryTableView &searchHistoryTableView() const { return *m_searchHistoryTableView; }
    LQSearchResultTableView &searchResultTableView() const { return *m_searchResultTableView; }
    LQEmptyView &placeholder() const { return *m_placeholder; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initNav();
    void initTextField();
    void initTableView();
    bool textFieldShouldReturn(ui::TextField &) override;

    std::shared_ptr<ui::View> m_topBar;
    std::shared_ptr<ui::TextField> m_xTextField;
    std::shared_ptr<ui::Button> m_cancelButton;
    std::shared_ptr<LQEmptyView> m_placeholder;
    std::shared_ptr<LQSearchHistoryTableView> m_searchHistoryTableView;
    std::shared_ptr<LQSearchResultTableView> m_searchResultTableView;
    ui::Subscription m_editingChanged;
};
