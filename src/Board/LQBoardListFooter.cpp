/*
 * Builds the footer, hands it the load callback and its three state texts, then adds it to the
 * list. Font and colour come last because the label they style exists only once the footer is in
 * the list.
 */
#include "LQBoardListFooter.h"

#include "Font.h"
#include "LQRefreshAutoFooter.h"
#include "Label.h"
#include "ScrollView.h"

namespace
{
const QColor kBoardFooterText(0x89, 0x89, 0x89);
} // namespace

std::shared_ptr<LQRefreshAutoFooter> LQBoardListFooter::make(
    ui::ScrollView &list, std::function<void()> refreshing)
{
    auto footer = std::make_shared<LQRefreshAutoFooter>(std::move(refreshing));
    footer->idleShownText = QStringLiteral("加载更多排行");
    footer->refreshingText = QStringLiteral("正在加载更多排行消息...");
    footer->noMoreDataText = QStringLiteral("没有更多排行了");
    list.addSubview(footer); // the footer builds its label here
    footer->label().setFont(ui::Font::system(13, ui::Font::Weight::Light));
    footer->label().setTextColor(kBoardFooterText);
    return footer;
}
