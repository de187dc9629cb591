// The onlooker and online board page and its row, against the stand-in as
// the seeded user 10001 (place 45 on the onlooker board unless moved).
#include "BoardPagesFixture.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQBoardStyle.h"
#include "LQLevelTable.h"
#include "LQMyRangeButton.h"
#include "LQOnlookerBoardTableViewCell.h"
#include "LQOnlookerBoardViewController.h"
#include "LQRefreshAutoFooter.h"
#include "LQRefreshHeader.h"
#include "LQRouter.h"
#include "Label.h"
#include "NavigationController.h"
#include "TableView.h"

namespace
{

// Fixture for the onlooker board, the online board and the neighbourhood page, which share one
// controller class. Its helpers show a page with the first reply handled, list the places in
// display order, and measure how well the user's own row is centred.
class OnlookerBoardTest : public BoardPagesTest
{
protected:
    // The page pushed on a stack of its own, its first reply handled.
    std::shared_ptr<LQOnlookerBoardViewController> shownPage(
        int type, const QString &uid = {}, const QString &path = QStringLiteral("rank/see.html"))
    {
        auto page = std::make_shared<LQOnlookerBoardViewController>(type, false, uid);
        push(page);
        // The path has to match the type: the default suits the onlooker board, and the online
        // board needs rank/online.html.
        answered(path, 1);
        window->layoutIfNeeded();
        return page;
    }
    static QStringList places(const LQOnlookerBoardViewController &page)
    {
        QStringList shown;
        for (const auto &row : page.dataSource())
            shown << row->rankId;
        return shown;
    }
    // How far the user's row stands from the middle of the list.
    static qreal offMiddle(const LQOnlookerBoardViewController &page)
    {
        ui::TableView &table = *page.tableView();
        // myRow is -1 until the user's row has been loaded, so callers check it or load that row
        // first.
        const QRectF row = table.rectForRowAtIndexPath({ 0, page.myRow() });
        // Both values are in content coordinates. With an offset of 400 and a height of 600 the
        // visible middle is 700; a row centred at 700 gives 0.
        return std::abs(row.center().y() - (table.contentOffset().y() + table.height() / 2));
    }
};

TEST_F(OnlookerBoardTest, RowShowsBandPlaceRingAndColoursByPlaceFormAndLevel)
{
    using Cell = LQOnlookerBoardTableViewCell;
    // The input of one fill comes first (form, place, own row or not, level), then the look
    // expected of it. The band is an image name, and an empty one means no band.
    struct Case {
        const char *name;
        bool online;
        QString place;
        bool isMe;
        QString level;
        QString band;
        QString placeText;
        qreal portraitScale;
        bool ring;
        QColor nickname;
    };
    // Level 12 is coloured in the service's table; 97 is white there.
    const auto entry12 = LQLevelTable::entryForLevel("12");
    ASSERT_TRUE(entry12);
    // The table stores colours without the leading #, which QColor needs to read them as
    // hexadecimal.
    const QColor level12(QStringLiteral("#") + entry12->color);
    // The two forms write places differently: the onlooker board gives "TOP 2" and pads with two
    // spaces, as in "  4"; the online board gives "TOP1" and pads with one, as in " 5". Portraits
    // keep full size on the podium and shrink to 0.7 below it.
    const Case cases[] = {
        { "podium, onlooker", false, "2", false, "12", "icon_board_range_orange_middle", "TOP 2", 1,
            true, level12 },
        { "podium, online", true, "1", false, "12", "icon_board_range_orange_normal", "TOP1", 1,
            true, level12 },
        { "fourth has the faint band", false, "4", false, "1",
            "icon_board_range_orange_extreme_light", "  4", 0.7, false, Qt::black },
        { "eleventh has none", true, "11", true, "", "", " 11", 0.7, false, Qt::black },
        { "level 1 rings only online", true, "12", false, "1", "", " 12", 0.7, true,
            QColor(QStringLiteral("#") + LQLevelTable::entryForLevel("1")->color) },
        { "white onlooker: black name, white ring", false, "5", false, kWhiteLevel,
            "icon_board_range_orange_extreme_light", "  5", 0.7, true, Qt::black },
        { "white online: both black", true, "5", false, kWhiteLevel,
            "icon_board_range_orange_extreme_light", " 5", 0.7, true, Qt::black },
        { "no table entry: no ring", false, "6", false, "4242",
            "icon_board_range_orange_extreme_light", "  6", 0.7, false, Qt::black },
    };
    auto cell = std::make_shared<Cell>();
    cell->setFrame({ 0, 0, 375, 80 });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One row refilled every time: nothing of the last fill may stay.
        const Cell::Fill fill { .rank = c.place,
            .portrait = "face/20001.jpg",
            .nickname = "星河",
            .time = "3小时",
            .tip = false,
            .number = "100",
            .isMe = c.isMe,
            .uid = "20001",
            .level = c.level,
            .lev = c.level };
        // Alternating between the two fills on one cell also checks that each form hides the
        // labels the other one had shown.
        c.online ? cell->setupOnlineBoard(fill) : cell->setupOnlookerBoard(fill);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->bandName(), c.band);
        EXPECT_EQ(cell->rangeLabel().attributedText().string(), c.placeText);
        EXPECT_DOUBLE_EQ(cell->portraitImageView().transform().m11(), c.portraitScale);
        // An invalid colour is how the cell says that it draws no ring.
        EXPECT_EQ(cell->ringColor().isValid(), c.ring);
        // The online form puts the name in the central label, so the colour has to be read from
        // the label in use.
        ui::Label &name = c.online ? cell->centralNicknameLabel() : cell->nicknameLabel();
        EXPECT_EQ(name.textColor(), c.nickname);
        EXPECT_EQ(cell->nicknameLabel().isHidden(), c.online);
        EXPECT_EQ(cell->timeLabel().isHidden(), c.online);
        EXPECT_EQ(cell->centralNicknameLabel().isHidden(), !c.online);
        EXPECT_TRUE(cell->sexAgeBtn().isHidden());
        EXPECT_TRUE(cell->centralSexAgeButton().isHidden());
        const int place = c.place.toInt();
        if (place <= 3) {
            // The podium text mixes two fonts. Index 0 lies in the TOP prefix and the last
            // character is the place itself.
            const auto prefix = cell->rangeLabel().attributedText().attributesAt(0);
            const auto digit = cell->rangeLabel().attributedText().attributesAt(
                cell->rangeLabel().attributedText().length() - 1);
            EXPECT_EQ(*prefix.font, ui::Font::system(12));
            EXPECT_EQ(digit.font->family(), LQBoardStyle::georgia(30).family());
            EXPECT_EQ(cell->numberLabel().transform().dy(), -10) << "no caption: moved up";
        } else {
            const auto text = cell->rangeLabel().attributedText().attributesAt(1);
            // The user's own place is drawn dark and everyone else's grey; only the "eleventh"
            // case is an own row.
            EXPECT_EQ(*text.foregroundColor, c.isMe ? QColor("#212223") : QColor("#C0C0D4"));
            EXPECT_EQ(cell->faceLevelImageView().transform().dx(), -9);
            EXPECT_EQ(cell->numberLabel().transform().dy(), 0);
        }
        // Name and ring part ways here: the name turns black to be readable, while the ring keeps
        // the level's white.
        if (QString(c.name).startsWith("white onlooker"))
            EXPECT_EQ(cell->ringColor(), QColor(Qt::white)) << "the ring keeps white";
    }
    // The entry is looked up again after all fills, because turning white into black must happen
    // in the cell and not in the entry other pages share.
    const auto white = LQLevelTable::entryForLevel(kWhiteLevel);
    EXPECT_EQ(white->color, "FFFFFF") << "the shared level table is never changed";
}

TEST_F(OnlookerBoardTest, RowsOfOnePlaceKeepTheServersOrderWhenSorted)
{
    // Enough rows that an unstable sort would reorder the ties.
    QList<std::shared_ptr<LQBoardModel>> rows;
    for (int i = 0; i < 40; ++i) {
        auto row = std::make_shared<LQBoardModel>();
        // i = 0 and 1 give place 40, and i = 38 and 39 give place 21, so the sort has to turn the
        // whole list round while keeping each pair in order.
        row->rankId = QString::number(40 - i / 2); // every place twice, descending
        // The uid records the original position, which is what shows whether a tie was swapped.
        row->uid = QString::number(i);
        rows << row;
    }
    LQOnlookerBoardViewController::sortByPlace(rows);
    // After sorting, equal places stand at indexes 0 and 1, 2 and 3 and so on, hence the step of
    // two.
    for (int i = 0; i + 1 < rows.size(); i += 2) {
        EXPECT_EQ(rows[i]->rankId, rows[i + 1]->rankId);
        EXPECT_LT(rows[i]->uid.toInt(), rows[i + 1]->uid.toInt())
            << "place " << rows[i]->rankId.toStdString();
    }
    EXPECT_EQ(rows.first()->rankId, "21");
}

TEST_F(OnlookerBoardTest, AtPlace25TheBarCentresTheOwnRowOnceItIsLoaded)
{
    // With 20 rows to a page, place 25 is missing from the first page and arrives with the second.
    service.boards().setMyRank("see", "10001", 25);
    auto page = shownPage(LQOnlookerBoardViewController::Onlooker);
    // The server lists the page backwards and gives place 7 twice.
    EXPECT_EQ(
        places(*page).mid(0, 9), QStringList({ "1", "2", "3", "4", "5", "6", "7", "7", "9" }));
    ASSERT_TRUE(page->myRangeBtn());
    EXPECT_EQ(page->myRangeBtn()->rangeLabel().text(), "25 >");
    // -1 means that the user's row is not among the loaded ones.
    EXPECT_EQ(page->myRow(), -1);
    tapBar(*page->myRangeBtn());
    EXPECT_EQ(page->tableView()->contentOffset().y(), 0) << "the pages end before place 25";
    // A place within the first 30 must not open the neighbourhood either, even though its row
    // cannot be shown yet.
    EXPECT_EQ(top(), page.get());

    page->footer()->beginRefreshing();
    answered("rank/see.html", 2);
    // The following page is asked with the key of the first reply.
    EXPECT_EQ(sent("rank/see.html").last().value("datakey").toString(), "dk-see");
    EXPECT_EQ(sent("rank/see.html").last().value("page").toString(), "2");
    ASSERT_GE(page->myRow(), 0);
    // Twenty rows from each page: the second was appended.
    EXPECT_EQ(page->dataSource().size(), 40);
    tapBar(*page->myRangeBtn());
    EXPECT_LT(offMiddle(*page), 1);

    // A pull asks page 1 afresh and its reply replaces the rows.
    page->header()->beginRefreshing();
    answered("rank/see.html", 3);
    EXPECT_EQ(sent("rank/see.html").last().value("page").toString(), "1");
    EXPECT_EQ(sent("rank/see.html").last().value("datakey").toString(), "");
    // Down from 40 to 20, so the rows of page 2 are gone too, and the next page to ask for is 2
    // again.
    EXPECT_EQ(page->dataSource().size(), 20);
    EXPECT_EQ(page->page(), 2);
}

TEST_F(OnlookerBoardTest, AtPlace45TheBarOpensTheNeighbourhoodWhoseBarGoesBack)
{
    auto page = shownPage(LQOnlookerBoardViewController::Onlooker);
    // Place 45 lies beyond 30, so the tap pushes a page instead of scrolling.
    tapBar(*page->myRangeBtn());
    auto *near = dynamic_cast<LQOnlookerBoardViewController *>(top());
    ASSERT_TRUE(near);
    EXPECT_TRUE(near->isMyRange());
    answered("rank/seenear.html", 1);
    EXPECT_EQ(sent("rank/seenear.html").first().value("datakey").toString(), "dk-see");
    EXPECT_EQ(near->title(), "我的排名");
    // Thirteen rows put the user at index 6, with six places on either side: 39 to 51 around 45.
    EXPECT_EQ(places(*near).mid(5, 3), QStringList({ "44", "45", "46" }));
    EXPECT_EQ(places(*near).size(), 13);
    advance(kSlideMs);
    window->layoutIfNeeded();
    // No tap was needed: the neighbourhood centres the user's row itself.
    EXPECT_LT(offMiddle(*near), 1);
    ASSERT_TRUE(near->myRangeBtn());
    // On the neighbourhood page the bar names the board it leads back to and shows no place, only
    // the arrow.
    EXPECT_EQ(near->myRangeBtn()->titleLabel().text(), "直播围观榜");
    EXPECT_EQ(near->myRangeBtn()->rangeLabel().text(), "  >");
    tapBar(*near->myRangeBtn());
    EXPECT_EQ(top(), page.get());
}

TEST_F(OnlookerBoardTest, UnrankedShowsNoRankAndATapDoesNothing)
{
    service.boards().setMyRank("see", "10001", 0);
    auto page = shownPage(LQOnlookerBoardViewController::Onlooker);
    EXPECT_EQ(page->myRangeBtn()->titleLabel().text(), "我的排名");
    EXPECT_EQ(page->myRangeBtn()->rangeLabel().text(), "暂无");
    tapBar(*page->myRangeBtn());
    // The page is still on top: without a place there is no neighbourhood to open.
    EXPECT_EQ(top(), page.get());
}

TEST_F(OnlookerBoardTest, TheOnlineBoardShowsHoursAndItsCaptionOnTheFirstRow)
{
    auto page = shownPage(LQOnlookerBoardViewController::Online, {}, "rank/online.html");
    ASSERT_FALSE(page->dataSource().isEmpty());
    auto first = std::dynamic_pointer_cast<LQOnlookerBoardTableViewCell>(
        page->tableView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(first);
    // Seconds are shown as hours with one decimal: 1080000 / 3600 = 300.0.
    EXPECT_EQ(first->numberLabel().text(), "300.0") << "1080000 seconds";
    EXPECT_FALSE(first->tipLabel().isHidden());
    EXPECT_EQ(first->tipLabel().text(), "在线时长(时)");
    EXPECT_EQ(page->title(), "在线奋斗榜");
    writePicture(*window, "board-online");
}

TEST_F(OnlookerBoardTest, FromAnotherUsersSpaceThatUsersRowGoesBackOthersOpenTheirSpace)
{
    QStringList opened;
    LQRouter::shared().zone = [&](const QString &uid) { opened << uid; };
    // The uid says whose space the page was opened from, and that user's row is treated
    // differently from all others.
    auto page = shownPage(LQOnlookerBoardViewController::Onlooker, "20003");
    const auto rowOf = [&](const QString &uid) {
        for (int row = 0; row < page->dataSource().size(); ++row) {
            if (page->dataSource().at(row)->uid == uid)
                return row;
        }
        return -1;
    };
    tapRow(*page->tableView(), rowOf("20001"));
    EXPECT_EQ(opened, QStringList({ "20001" }));
    tapRow(*page->tableView(), rowOf("20003"));
    // The second tap opened nothing, and the next check shows that it left the page instead.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_NE(top(), page.get());
}

} // namespace
