#pragma once

#include "LQFriendInfosTableModel.h"
#include "LQLikeVevOzevModel.h"
#include "LQSearchSingleChatModel.h"
#include "TableView.h"

#include <QList>

#include <functional>

// The hits of the local search: "耀友" (a tap opens the friend's space), the
// followed rooms (counted, never listed) and "聊天记录" (a tap opens the
// chat). tapped runs after every tap, so the screen can close the keyboard.
class LQSearchResultTableView : public ui::TableView,
                                private ui::TableViewDataSource,
                                private ui::TableViewDelegate
{
public:
    static constexpr qreal kRowHeight = 60;

    explicit LQSearchResultTableView(const QRectF &frame);
    ~LQSearchResultTableView() override;

    QList<std::shared_ptr<LQFriendInfosTableModel>> friendsArray;
    QList<std::shared_ptr<LQSearchSingleChatModel>> chatHistoryArray;
    QList<std::shared_ptr<LQLikeVevOzevModel>> vevOzevArray;
    QString keyword;
    std::function<void()> tapped;

    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;

private:
    int numberOfSectionsInTableView(ui::TableView &) override { return 3; }
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return kRowHeight;
    }
    qreal heightForHeaderInSection(ui::TableView &, int section) override;
    ui::View::Ptr viewForHeaderInSection(ui::TableView &, int section) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
};
