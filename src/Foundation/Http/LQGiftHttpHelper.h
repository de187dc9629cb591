#pragma once

#include "LQGiftModel.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

using LQGiftModelPtr = std::shared_ptr<LQGiftModel>;
using LQGiftModelList = QList<LQGiftModelPtr>;

// The gifts the signed-in user has received, a page at a time. Answers once,
// on the main thread; an absent callback is skipped.
class LQGiftHttpHelper
{
public:
    using Success = std::function<void(const LQGiftModelList &gifts, int code)>;
    using Failure = std::function<void(const QString &msg, int code)>;

    // Page numbers start at 1. A reply without a "list" array (absent, null,
    // a text) is an empty page, not a failure.
    static void getGiftInfosWithPage(qint64 page, qint64 size, Success success, Failure failure);
};
