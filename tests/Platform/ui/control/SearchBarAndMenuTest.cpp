/*
 * Runs the search bar and the copy menu through taps and key presses in a test window. The search
 * test compares the delegate's reports, in order, with an expected log. The menu test works on
 * shared objects, the one edit menu and the general pasteboard, and closes the menu with its own
 * taps.
 */
#include "TextInputTestSupport.h"

#include "EditMenu.h"
#include "Pasteboard.h"
#include "SearchBar.h"
#include "SearchBarDelegate.h"
#include "Snapshot.h"
#include "TextField.h"

#include <QDir>

using namespace uitest;

namespace
{

class RecordingSearchDelegate : public ui::SearchBarDelegate
{
public:
    QStringList log;
    void searchBarTextDidBeginEditing(ui::SearchBar &) override { log << "begin"; }
    void searchBarTextDidEndEditing(ui::SearchBar &) override { log << "end"; }
    void searchBarTextDidChange(ui::SearchBar &, const QString &text) override
    {
        log << "text " + text;
    }
    void searchBarSearchButtonClicked(ui::SearchBar &bar) override
    {
        log << "search " + bar.text();
    }
};

TEST_F(TextInputTest, SearchBarReportsTypingAndTheSearchKey)
{
    auto bar = add<ui::SearchBar>(QRectF(0, 64, 375, ui::SearchBar::kHeight));
    RecordingSearchDelegate delegate;
    bar->setDelegate(&delegate);
    bar->setPlaceholder(QStringLiteral("搜索用户ID/昵称"));
    window->layoutIfNeeded(); // as drawn before the finger comes
    window->tap(QPointF(100, 64 + 22));
    ASSERT_TRUE(bar->searchField().isFirstResponder());
    EXPECT_EQ(bar->searchField().returnKeyType(), ui::ReturnKeyType::Search);
    type("12");
    press(Qt::Key_Return);
    // One text report for each key, with the whole text so far. There is no "end", since the
    // search key leaves the field editing.
    EXPECT_EQ(delegate.log, QStringList({ "begin", "text 1", "text 12", "search 12" }));
    ui::snapshot(*bar).save(QDir::temp().filePath("lq_search_bar.png")); // for a look
    // The bar was given the address of a local, which is destroyed before the bar pointer declared
    // above it.
    bar->setDelegate(nullptr); // the owner clears it
}

TEST_F(TextInputTest, EditMenuCopiesOnItsCommandAndClosesOnAnyTap)
{
    auto label = add(QRectF(100, 300, 120, 40));
    int copies = 0;
    ui::EditMenu::shared().showCopy(*label, label->bounds(), [&] {
        ++copies;
        ui::Pasteboard::general().setString("reduvare");
    });
    ASSERT_TRUE(ui::EditMenu::shared().isVisible());
    // Asserted, not just expected, because items()[0] and itemFrame(0) below need an item.
    ASSERT_EQ(ui::EditMenu::shared().items().size(), 1u);
    EXPECT_EQ(ui::EditMenu::shared().items()[0].title, ui::EditMenu::copyTitle());
    const QRectF menu = ui::EditMenu::shared().menuFrame();
    EXPECT_LE(menu.bottom(), 300); // above the rect it points at
    // The label spans x from 100 to 220, so its middle is 160.
    EXPECT_NEAR(menu.center().x(), 160, 0.5);
    const QImage image = ui::snapshot(*window);
    image.save(QDir::temp().filePath("lq_edit_menu.png")); // for a look

    window->tap(ui::EditMenu::shared().itemFrame(0).center());
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(ui::Pasteboard::general().string(), "reduvare");
    EXPECT_FALSE(ui::EditMenu::shared().isVisible());

    // Near the top it opens below; a tap elsewhere only closes it.
    ui::EditMenu::shared().showCopy(*label, QRectF(0, -290, 120, 10), [&] { ++copies; });
    // The rect is in the label's coordinates: 290 above the label's top at 300 is 10 in the
    // window, and the rect ends at 20. Too little room is left above it, so the menu must start at
    // 20 or lower.
    EXPECT_GE(ui::EditMenu::shared().menuFrame().top(), 20);
    window->tap(QPointF(5, 600));
    EXPECT_FALSE(ui::EditMenu::shared().isVisible());
    EXPECT_EQ(copies, 1);
}

} // namespace
