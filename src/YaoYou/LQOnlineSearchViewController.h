#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQHttpRequest.h"
#include "LQOnlineSearchModel.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "TextFieldDelegate.h"

#include <QList>

namespace ui
{
class Button;
class TableView;
class TextField;
} // namespace ui
class LQRefreshAutoFooter;

// Finds users on the server by user number or nickname, ten or so a page,
// the next page from the footer. Each return starts a new search; replies of
// an earlier search are dropped, a failed page is asked for again by the
// next load-more, and nothing loads more before a first search.
class LQOnlineSearchViewController : public LQBaseViewController,
                                     private ui::TextFieldDelegate,
                                     private ui::TableViewDataSource,
                                     private ui::TableViewDelegate
{
public:
    static inline const QString kHint = QStringLiteral("通过耀号或昵称可以找到你想看的主播或耀友");
    static inline const QString kNoResult = QStringLiteral("您搜索的用户不存在, 去热门看看吧!");
    static constexpr qreal kRowHeight = 60;

    LQOnlineSearchViewController();
    ~LQOnlineSearchViewController() override;

    void setHotTableClick(std::function<void()> block) { m_hotTableClick = std::move(block); }

    // The next page of the current keyword.
    void search();
    // As the return key does.
    void startSearch();
    void goHotClick();
    void cancelClick();

    ui::TextField &searchTextField() const { return *m_searchTextField; }
    ui::TableView &searchTableView() const { return *m_searchTableView; }
    ui::Button &contentBtn() const { return *m_contentBtn; }
    ui::Button &cancelButton() const { return *m_cancelButton; }
    LQRefreshAutoFooter &refreshFooter() const { return *m_refreshFooter; }
    const QList<std::shared_ptr<LQOnlineSearchModel>> &dataArray() const { return m_dataArray; }
    int pageIndex() const { return m_pageIndex; }
    int totalPage() const { return m_totalPage; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupSearchBar();
    void setupTable();
    void loaded(const QVariantMap &reply);
    void failed();
    void showNoResult();
    void setListHidden(bool hidden);

    bool textFieldShouldReturn(ui::TextField &) override;
    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_dataArray.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return kRowHeight;
    }
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void scrollViewDidScroll(ui::ScrollView &) override;

    QString m_keyword;
    bool m_searched = false; // a first search has stored a keyword
    int m_pageIndex = 0;
    int m_totalPage = 0;
    quint64 m_searchTag = 0; // which search a reply belongs to
    QList<std::shared_ptr<LQOnlineSearchModel>> m_dataArray;
    std::function<void()> m_hotTableClick;
    std::shared_ptr<ui::View> m_searchBgView;
    std::shared_ptr<ui::TextField> m_searchTextField;
    std::shared_ptr<ui::Button> m_cancelButton;
    std::shared_ptr<ui::TableView> m_searchTableView;
    std::shared_ptr<ui::Button> m_contentBtn;
    std::shared_ptr<LQRefreshAutoFooter> m_refreshFooter;
    LQHttpRequestPtr m_request;
    platform::Guard m_guard;
};
