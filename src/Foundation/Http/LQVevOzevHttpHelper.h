#pragma once

#include "LQLikeVevOzevModel.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The rooms home's requests. So far: the signed-in user's followed rooms,
// page by page. Class-level operations; callbacks on the main thread.
class LQVevOzevHttpHelper {
public:
    using Failure = std::function<void(const QString &msg, int code)>;
    // The page's rooms without the user's own, the reply's page number (0 when
    // it has none) and how many rooms the page held before the own room went.
    using LikeSuccess = std::function<void(const QList<std::shared_ptr<LQLikeVevOzevModel>> &rooms, int page,
                                           int roomsOnPage)>;

    // A page or page size below 1 sends nothing and calls neither callback.
    static void getLikeVevOzevWithPage(int page, int pageSize, LikeSuccess success, Failure failure);
};
