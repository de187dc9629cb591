#pragma once

#include "LQRoomList.h"
#include "LQVevOzevHttpHelper.h"

#include <QVariantList>

#include <functional>
#include <memory>

// Asks for the pages of one list and merges each reply into its LQRoomList.
// The paging state (LQHttpParamsModel) belongs to the list on show: a reply
// for a list no longer on show only ends its refresh controls and reports
// its statistics. A current page 1 also refills the list's cache table.
class LQRoomListSource : public std::enable_shared_from_this<LQRoomListSource>
{
public:
    struct Events {
        // Rows changed: page 1 and reorders reload, later pages add at the end.
        std::function<void(const LQRoomList::Merged &merged, int page)> changed;
        // The request failed: the rows are gone and the message is the empty text.
        std::function<void(const QString &msg)> failed;
        // Every answer, current or not: stop spinning; more says whether to page on.
        std::function<void(bool more)> ended;
        std::function<void(bool isOpen)> welfare;
    };

    static constexpr int kFirstPageSize = 60;

    static std::shared_ptr<LQRoomListSource> make(int type);
    explicit LQRoomListSource(int type);

    int type() const { return m_list.type(); }
    LQRoomList &list() { return m_list; }
    Events &events() { return m_events; }
    // Recommended anchors of the last reply that carried them (followed list).
    const QVariantList &recommends() const { return m_recommends; }
    bool canLoadMore() const { return m_canLoadMore; }

    void load(int page, int pageSize, const QString &dataKey);
    // A page of the rooms one user follows (a list of type kUserFollowed):
    // the shared paging state stays untouched and a failure keeps the rows.
    void loadFollowedBy(const QString &uid, int page, int pageSize);
    // The next page of the list on show, by scrolling or the footer; false
    // when none is asked for (another list on show, no more pages, one on its way).
    bool loadMore();
    // A page of the list's kind as it arrives: page 1 replaces the rows and
    // is stored (on the database queue) for the next start.
    void answeredPage(int page, const QString &sentKey, const LQAnchorPage &reply);
    // Rows of the list's cache table, shown until the server answers.
    void showCachedRows();
    static LQRoomList::Viewer viewer();

private:
    void answered(int page, const QString &sentKey, const QString &replyKey, int replyPageSize,
        const LQVevOzevAnchorList &rooms, int code);
    void refused(const QString &msg, int code);
    void answeredFollowedBy(int replyPage, const LQVevOzevAnchorList &rooms);
    void storeFirstPage();
    void report(int code) const;

    LQRoomList m_list;
    Events m_events;
    QVariantList m_recommends;
    // Off until a page of this list promised more.
    bool m_canLoadMore = false;
    int m_pageSize = kFirstPageSize;
};
