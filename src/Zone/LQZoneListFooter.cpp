/*
 * Makes a load-more footer, sets its texts, adds it to the list and only then styles its label.
 */
#include "LQZoneListFooter.h"

#include "Font.h"
#include "LQZoneStyle.h"

// The caller gets a shared pointer to the footer that was added, and the callback is moved into
// it.
std::shared_ptr<LQRefreshAutoFooter> lqZoneListFooter(ui::View &list, const QString &idle,
    const QString &loading, const QString &noMore, LQRefreshAutoFooter::Callback refreshing)
{
    auto footer = std::make_shared<LQRefreshAutoFooter>(std::move(refreshing));
    footer->idleShownText = idle;
    footer->refreshingText = loading;
    footer->noMoreDataText = noMore;
    list.addSubview(footer);
    // The footer makes its label when it joins the list.
    footer->label().setFont(
        ui::Font::system(LQZoneStyle::kFooterFontSize, ui::Font::Weight::Light));
    footer->label().setTextColor(LQZoneStyle::kFooterColor);
    return footer;
}
