#pragma once

#include "LQChatTableView.h"
#include "LQGroupChatCellManager.h"
#include "LQGroupChatDataSourceHelper.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

// The message list of a group chat: one text row per message of its row
// store, each showing its own message; empty while nothing was added.
class LQGroupChatTableView : public LQChatTableView,
                             private ui::TableViewDataSource,
                             private ui::TableViewDelegate
{
public:
    static constexpr qreal kRowHeight = 100;

    explicit LQGroupChatTableView(const QRectF &frame = {}, Style style = Style::Plain);

    LQGroupChatDataSourceHelper &dataSourceHelper() { return m_dataSourceHelper; }
    LQGroupChatCellManager &cellManager() { return m_cellManager; }

    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;

private:
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return kRowHeight;
    }

    LQGroupChatDataSourceHelper m_dataSourceHelper;
    LQGroupChatCellManager m_cellManager;
};
