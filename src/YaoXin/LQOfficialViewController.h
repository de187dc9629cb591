#pragma once

#include "LQBaseViewController.h"
#include "LQOfficialDBOperate.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

namespace ui
{
class TableView;
}

// "耀耀官方" (msgType 0) or "耀耀通知" (msgType 1): every stored message of the
// stream of a kind it draws as a card after its time row, the newest at the
// bottom. It reloads
// when its stream's messages are filed and clears its conversation row's
// unread count whenever it goes off screen. Taps on a card, its links or its
// button open a page and report the push as opened (type 2).
//
// Links and row urls come from the server: only http(s) with a host opens
// (a "www." address as "http://..."); anything else opens and reports nothing.
class LQOfficialViewController : public LQBaseViewController,
                                 private ui::TableViewDataSource,
                                 private ui::TableViewDelegate
{
public:
    static constexpr int kShareFrom = 5;
    static constexpr qint64 kOpenedStatistics = 2;

    LQOfficialViewController();

    unsigned msgType() const { return m_msgType; }
    void setMsgType(unsigned type) { m_msgType = type; }
    ui::TableView &tableView() const { return *m_tableView; }
    const LQOfficialMessageList &dataSource() const { return m_dataSource; }

    void getDataSource();
    static qreal getCellHeightWithModel(const LQOfficialMessageModel &model);
    // The stored rows the page shows: a time row only above a message it draws.
    static LQOfficialMessageList shownRows(const LQOfficialMessageList &stored);
    // The address a tapped link or row url opens, or empty when it opens nothing.
    static QString openableAddress(const QString &link);

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initView();
    void scrollToNewest(bool animated);
    bool isNotifications() const { return m_msgType == 1; }
    void openWebPage(const QString &link, const LQOfficialMessageModel &record, bool fromRow);
    void pushScreen(ui::ViewController::Ptr screen);
    void reportOpened(const LQOfficialMessageModel &record);
    void setCallbacks(ui::TableViewCell &cell, const LQOfficialMessagePtr &record);

    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_dataSource.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path) override;

    unsigned m_msgType = 0;
    std::shared_ptr<ui::TableView> m_tableView;
    LQOfficialMessageList m_dataSource;
    qreal m_scrolledForHeight = -1;
};
