/*
 * Styles a button as a two-coloured consent line and opens the rules page by pushing a web view on
 * the navigation found from a given view.
 */
#include "LQLiveRulesLink.h"

#include "Button.h"
#include "Font.h"
#include "LQWebViewController.h"
#include "Log.h"
#include "NavigationController.h"
#include "Settings.h"
#include "ViewController.h"

namespace
{
const QString kAgree = QStringLiteral("开始即同意");
const QString kRules = QStringLiteral("直播管理条例");
} // namespace

namespace LQLiveRulesLink
{

void styleButton(ui::Button &button, const QColor &linkColor)
{
    ui::TextAttributes font;
    font.font = ui::Font::system(12);
    ui::AttributedString title(kAgree + kRules, font);
    ui::TextAttributes white;
    white.foregroundColor = QColor(Qt::white);
    // The ranges are start and length: the first text has 5 characters, so white covers 0 to 4 and
    // the link starts at 5 and runs for 6.
    title.addAttributes(white, 0, int(kAgree.size()));
    ui::TextAttributes link;
    link.foregroundColor = linkColor;
    link.underline = true;
    title.addAttributes(link, int(kAgree.size()), int(kRules.size()));
    button.setAttributedTitle(title);
}

void open(ui::View &from)
{
    auto *owner = from.owningController<ui::ViewController>();
    auto *navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation) {
        LQLog(QStringLiteral("rules page: no navigation to push on"));
        return;
    }
    auto web = std::make_shared<LQWebViewController>();
    // The two strings are joined as they stand, so the setting has to bring its own trailing
    // slash.
    web->setWebUrlString(platform::Settings::shared().value(QStringLiteral("web-base"))
        + QStringLiteral("regulation.html"));
    navigation->pushViewController(web, true);
}

} // namespace LQLiveRulesLink
