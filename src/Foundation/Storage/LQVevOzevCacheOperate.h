#pragma once

#include "LQVevOzevAnchorModel.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

using LQVevOzevAnchorList = QList<std::shared_ptr<LQVevOzevAnchorModel>>;

// The room tables read back as room models, and the followed rooms loaded
// from the server page by page into "LikeVevOzevTable" (page 1 replaces the
// table). Main thread only.
class LQVevOzevCacheOperate
{
public:
    static constexpr int kLoginPageSize = 30;

    // Once per page: that page's rooms and its number.
    using Success = std::function<void(const LQVevOzevAnchorList &rooms, int page)>;
    using Failure = std::function<void(const QString &msg, int code)>;

    // Loads from the given page on until a page holds fewer rooms than
    // pageSize (the user's own room counts) or a request fails. A reply that
    // is not the page asked for ends the load with a failure and writes
    // nothing; so does a change of signed-in user while a page is on its way.
    static void getLikeVevOzevWithPage(
        int page, int pageSize, Success success = {}, Failure failure = {});

    // The followed rooms without the signed-in user's own.
    static LQVevOzevAnchorList selectAllLikeVevOzevTableData();
    static LQVevOzevAnchorList selectAllHotVevOzevTableData();
    static LQVevOzevAnchorList selectAllLastedVevOzevTableData();
    static LQVevOzevAnchorList selectAllNearbyVevOzevTableData();
};
