#pragma once

#include <QUrl>

// Where a URL that another app opened the client with goes, by its host.
// Payment hosts only ever start a confirmation: a payment counts as paid
// when the payment flow's own order query says so, never because a URL
// claims it.
class LQOpenURLRoute
{
public:
    enum class Kind { AlipayPayment, AlipayAuth, WeChat, Other };

    static Kind routeFor(const QUrl &url);
};
