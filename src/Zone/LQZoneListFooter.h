#pragma once

#include "LQRefreshAutoFooter.h"

// The load-more footer of the personal space's lists: its three texts, in
// the light 13-point font and grey of those lists, added to the list.
std::shared_ptr<LQRefreshAutoFooter> lqZoneListFooter(ui::View &list, const QString &idle,
    const QString &loading, const QString &noMore, LQRefreshAutoFooter::Callback refreshing);
