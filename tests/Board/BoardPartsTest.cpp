// The boards' parts on their own: row cells, the podium and the my-rank bar.
#include "BoardFixture.h"

#include "Button.h"
#include "ImageView.h"
#include "LQBoardStyle.h"
#include "LQBoardTableViewCell.h"
#include "LQMyRangeButton.h"
#include "LQRoundRectLabel.h"
#include "LQVevOzevBoardCell.h"
#include "LQVevOzevBoardFamilyTableViewCell.h"
#include "LQVevOzevBoardHeaderView.h"
#include "Label.h"
#include "LayoutLabel.h"
#include "Settings.h"

namespace
{

// The colour a row's text is laid out in, once the row is laid out.
QColor shownColour(ui::View &row, const ui::LayoutLabel &label)
{
    // Callers change a row and ask at once, as after setOwnRow(), so the layout has to run before
    // the style is read.
    row.layoutIfNeeded();
    return label.textStyle().color;
}

// Tests each part without the page around it. userCell() gives a row already laid out, and top()
// gives a podium entry whose fields all derive from its rank.
class BoardPartsTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        platform::Settings::shared().set("image-base", service.httpBase() + "comm");
    }

    std::shared_ptr<LQBoardTableViewCell> userCell(const LQBoardTableViewCell::Row &row)
    {
        auto cell = std::make_shared<LQBoardTableViewCell>();
        // The positions checked later depend on this width, such as a score ending at 375 - 16 =
        // 359.
        cell->setFrame({ 0, 0, 375, 65 });
        cell->setupWithRow(row);
        cell->layoutIfNeeded();
        return cell;
    }
    std::shared_ptr<LQBoardModel> top(const QString &rank, const QString &level = "12")
    {
        // Built from a dictionary of strings, as a reply would be. Rank "2" gives uid "u2",
        // nickname "第2" and face "face/2.jpg".
        return LQBaseModel::initWithJsonDict<LQBoardModel>(
            QVariantMap { { "rankId", rank }, { "uid", "u" + rank }, { "nickname", "第" + rank },
                { "score", "1000" }, { "face", "face/" + rank + ".jpg" }, { "level", level } });
    }
};

TEST_F(BoardPartsTest, UserRowTakesItsLevelColourRingAndIcon)
{
    struct Case {
        QString level;
        QColor name;
        bool ring;
        bool icon;
    };
    // Having a table entry and having a coloured name are separate things: kWhiteLevel has a ring
    // and an icon but a black name, while "99" and the empty level have black names and neither
    // ring nor icon.
    const Case cases[] = {
        { "12", QColor("#2196f3"), true, true },
        { kWhiteLevel, QColor(Qt::black), true, true },
        { "99", QColor(Qt::black), false, false }, // no table entry
        { "", QColor(Qt::black), false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level.toStdString());
        auto cell = userCell({ .rank = "9",
            .face = "face/1.jpg",
            .nickname = "名",
            .score = "10",
            .uid = "1",
            .level = c.level,
            .lev = "5" });
        // An icon counts as shown only if it is neither null nor the clear placeholder. Cache keys
        // tell whether two bitmaps are the same one without comparing pixels.
        const auto iconShown = [&] {
            const ui::Image &icon = cell->levelImageView().image();
            return !icon.isNull()
                && icon.bitmap().cacheKey() != LQBoardStyle::clearPlaceholder().bitmap().cacheKey();
        };
        // With an icon the wait ends as soon as it arrives. Without one the wait must run out,
        // which shows that none came in during that time.
        EXPECT_EQ(lqtest::waitUntil(iconShown, c.icon ? 5000 : 300), c.icon);
        EXPECT_EQ(shownColour(*cell, cell->nicknameLabel()), c.name);
        EXPECT_EQ(cell->ringColor().isValid(), c.ring);
        // The ring takes the name's colour, so for kWhiteLevel it is a valid black ring and not a
        // missing one.
        if (c.ring)
            EXPECT_EQ(cell->ringColor(), c.name);
        EXPECT_EQ(cell->levLabel().attributedText().string(), "5");
    }
}

TEST_F(BoardPartsTest, UserRowPlacesScoreAtTheRightAndBadgeAfterTheNicknameBeforeTheScore)
{
    // The two extremes: a one-character nickname with a one-digit score, and a nickname too long
    // for the row beside a score of 14 digits.
    auto shortRow = userCell({ .rank = "4", .nickname = "小", .score = "1", .lev = "3" });
    auto longRow = userCell({ .rank = "5",
        .nickname = "夜行的猫咪今天也要早点睡觉",
        .score = "98765432101234",
        .lev = "30" });
    for (const auto &cell : { shortRow, longRow }) {
        EXPECT_DOUBLE_EQ(cell->scoreLabel().frame().right(), 375 - 16);
        EXPECT_DOUBLE_EQ(
            cell->levBadge().frame().left(), cell->nicknameLabel().frame().right() + 3);
        EXPECT_DOUBLE_EQ(cell->levBadge().frame().width(), 15);
        EXPECT_LT(cell->levBadge().frame().right(), cell->scoreLabel().frame().left())
            << "the nickname and its badge end before the score";
        EXPECT_EQ(cell->nicknameLabel().ownLayoutCount(), 0) << "drawn as laid out";
    }
    EXPECT_FALSE(shortRow->nicknameLabel().currentLayout()->isTruncated());
    EXPECT_TRUE(longRow->nicknameLabel().currentLayout()->isTruncated());
    // Both scores end at the same right edge, so the longer one grows to the left and takes room
    // from the nickname, which is cut short.
    EXPECT_LT(longRow->scoreLabel().frame().left(), shortRow->scoreLabel().frame().left());
    longRow->setOwnRow(true);
    EXPECT_EQ(shownColour(*longRow, longRow->rankLabel()), QColor("#212223"));
    // Cells are reused, so the own-row colour has to go away again when the flag is cleared.
    longRow->setOwnRow(false);
    EXPECT_EQ(shownColour(*longRow, longRow->rankLabel()), QColor("#CCCCCC"));
}

TEST_F(BoardPartsTest, ReusedRowKeepsTheSameFaceAndShowsTheDefaultForAnother)
{
    auto cell = userCell({ .rank = "4", .face = "face/20001.jpg", .uid = "20001" });
    const ui::Image placeholder = ui::Image::named("icon_head_default");
    // The real face must be in before the cell is set up again; otherwise the check for an
    // unchanged picture would compare placeholders.
    ASSERT_TRUE(lqtest::waitUntil([&] {
        return cell->faceImageView().image().bitmap().cacheKey() != placeholder.bitmap().cacheKey();
    }));
    const ui::Image loaded = cell->faceImageView().image();
    // Same face, same uid: the loaded picture must still be there right after the call, with no
    // wait in between.
    cell->setupWithRow({ .rank = "4", .face = "face/20001.jpg", .uid = "20001" });
    EXPECT_EQ(cell->faceImageView().image().bitmap().cacheKey(), loaded.bitmap().cacheKey())
        << "no flash";
    // For another user the placeholder must return at once, or the row would show the previous
    // user's face until the new one loads.
    cell->setupWithRow({ .rank = "5", .face = "face/20002.jpg", .uid = "20002" });
    EXPECT_EQ(cell->faceImageView().image().bitmap().cacheKey(), placeholder.bitmap().cacheKey());
    EXPECT_EQ(cell->uid(), "20002");
    EXPECT_TRUE(cell->currentUrl().toString().endsWith("comm/face/20002.jpg"));
}

TEST_F(BoardPartsTest, VariantRowRingsRedUntilALevelColoursIt)
{
    LQVevOzevBoardCell cell;
    // Level 99 has no table entry, so the name takes the colour passed in and the ring its default
    // red.
    cell.setupWithRow({ .rank = "4", .nickname = "甲", .level = "99" }, QColor("#8E44AD"), {});
    EXPECT_EQ(cell.ringColor(), QColor("#FF3B30"));
    EXPECT_EQ(shownColour(cell, cell.nicknameLabel()), QColor("#8E44AD"));
    // Here kWhiteLevel removes the ring altogether, unlike in the user row, where it gives a black
    // one. The passed colour gives way to black.
    cell.setupWithRow(
        { .rank = "4", .nickname = "甲", .level = kWhiteLevel }, QColor("#8E44AD"), {});
    EXPECT_FALSE(cell.ringColor().isValid());
    EXPECT_EQ(shownColour(cell, cell.nicknameLabel()), QColor(Qt::black));
    // A coloured level overrides both the passed colour and the red ring. Using one cell
    // throughout shows that each setup replaces what the last one left.
    cell.setupWithRow({ .rank = "4", .nickname = "甲", .level = "12" }, QColor("#8E44AD"), {});
    EXPECT_EQ(cell.ringColor(), QColor("#2196f3"));
    EXPECT_EQ(shownColour(cell, cell.nicknameLabel()), QColor("#2196f3"));
}

TEST_F(BoardPartsTest, FamilyRowShowsTheChangeOfPlace)
{
    struct Case {
        int comrank;
        QString title;
        QString arrow;
        QColor colour;
    };
    // The sign picks the arrow and the size gives the text, so -2 shows "2" with the down arrow.
    // At 0 the title is empty, and the colour is the same as for a fall.
    const Case cases[] = {
        { 3, "3", "VevOzev_board_family_up", QColor("#ff6600") },
        { -2, "2", "VevOzev_board_family_down", QColor("#c0c0d4") },
        { 0, "", "VevOzev_board_family_noChange", QColor("#c0c0d4") },
    };
    // One cell serves all three cases, so the last one also proves that an earlier number is
    // cleared.
    auto cell = std::make_shared<LQVevOzevBoardFamilyTableViewCell>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.comrank);
        cell->setupWithRank("4", "family/504.png", "糖果屋", c.comrank);
        EXPECT_EQ(cell->scoreBtn().title(), c.title);
        EXPECT_EQ(cell->scoreBtn().image().bitmap().cacheKey(),
            ui::Image::named(c.arrow).bitmap().cacheKey());
        EXPECT_EQ(cell->scoreBtn().titleColor(), c.colour);
    }
}

// The rows side by side in one picture, once every face has come in.
TEST_F(BoardPartsTest, RowSheetShowsEveryFace)
{
    // Seven rows of 65: three user rows, three family rows and one variant row.
    auto sheet = std::make_shared<ui::View>(QRectF(0, 0, 375, 65 * 7));
    sheet->setBackgroundColor(Qt::white);
    // Values go by position: rank, face, nickname, score, uid, level, lev. The last row has the
    // seeded user's uid and is drawn as the own row.
    const LQBoardTableViewCell::Row rows[] = {
        { "4", "face/20002.jpg", "夜行的猫咪今天也要早点睡觉", "98765432101234", "20002", "25",
            "25" },
        { "5", "face/20003.jpg", "Lemon", "120", "20003", "99", "?" },
        { "6", "face/10001.jpg", "小明", "5400", "10001", kWhiteLevel, "12" },
    };
    // Each face with the placeholder it shows until its picture arrives.
    std::vector<std::pair<ui::ImageView *, ui::Image>> faces;
    const ui::Image head = ui::Image::named(LQBoardStyle::kHeadPlaceholder);
    const ui::Image family = ui::Image::named(LQBoardStyle::kFamilyPlaceholder);
    qreal y = 0;
    for (const auto &row : rows) {
        auto cell = userCell(row);
        cell->setOwnRow(row.uid == "10001");
        cell->setFrame({ 0, y, 375, 65 });
        sheet->addSubview(cell);
        // The pointer is used after the local cell has gone out of scope, so it relies on the
        // sheet keeping its subviews alive.
        faces.emplace_back(&cell->faceImageView(), head);
        y += 65;
    }
    for (int comrank : { 2, -1, 0 }) {
        auto cell = std::make_shared<LQVevOzevBoardFamilyTableViewCell>();
        cell->setFrame({ 0, y, 375, 65 });
        cell->setupWithRank("7", "family/501.png", "星光家族", comrank);
        sheet->addSubview(cell);
        faces.emplace_back(&cell->faceImageView(), family);
        y += 65;
    }
    auto variant = std::make_shared<LQVevOzevBoardCell>();
    variant->setFrame({ 0, y, 375, 65 });
    variant->setupWithRow(
        { "8", "face/20004.jpg", "第三种行", "1", "20004", "99", "5" }, QColor("#8E44AD"), {});
    sheet->addSubview(variant);
    faces.emplace_back(&variant->faceImageView(), head);
    const auto loaded = [&faces] {
        // Each face is compared with its own placeholder, because family rows start from a
        // different picture than user rows.
        return std::all_of(faces.begin(), faces.end(), [](const auto &face) {
            const ui::Image &shown = face.first->image();
            return !shown.isNull() && shown.bitmap().cacheKey() != face.second.bitmap().cacheKey();
        });
    };
    EXPECT_TRUE(lqtest::waitUntil(loaded)) << "a face still shows its placeholder";
    advance(0);
    writePicture(*sheet, "board-rows");
}

TEST_F(BoardPartsTest, PodiumFillsPlacesByRankAndClears)
{
    LQVevOzevBoardHeaderView header({ 0, 0, 375, 250 });
    header.setBoardType(4);
    header.setupTopWithModel(top("2"));
    // A podium has places 1 to 3, so rank 4 must leave no trace. Rank 2 came first and still fills
    // the second place, since the rank decides and not the order of calls.
    header.setupTopWithModel(top("4"));
    EXPECT_FALSE(header.place(1).model);
    ASSERT_TRUE(header.place(2).model);
    EXPECT_EQ(header.place(2).nicknameLabel->text(), "第2");
    EXPECT_EQ(header.place(2).scoreBtn->title(), "1000");
    EXPECT_FALSE(header.place(2).levBtn->isHidden()) << "shown even without a lev";
    EXPECT_FALSE(header.place(3).model);
    header.setupTopWithModel(top("3", kWhiteLevel));
    EXPECT_EQ(header.place(3).nicknameLabel->textColor(), QColor(Qt::black));
    header.clearTopView();
    // Clearing has to undo what filling did, including the badge that a filled place shows.
    for (int rank = 1; rank <= 3; ++rank) {
        EXPECT_FALSE(header.place(rank).model);
        EXPECT_TRUE(header.place(rank).levBtn->isHidden());
        EXPECT_TRUE(header.place(rank).nicknameLabel->text().isEmpty());
    }
    // A value that no place reports, so that a handler called with an empty uid can be told from
    // one never called.
    QString tapped = "none";
    header.clickHandler = [&](const QString &uid) { tapped = uid; };
    header.onClickTop(1);
    EXPECT_TRUE(tapped.isEmpty()) << "an empty place reports an empty uid";
}

TEST_F(BoardPartsTest, PeriodButtonsLeadToTheirBoardOfTheFamily)
{
    using P = LQVevOzevBoardHeaderView::Period;
    struct Case {
        int from;
        P period;
        int to;
    };
    // Types 1 to 4 stand for total, weekly, yesterday and today, and 11 to 14 repeat them ten
    // higher, so 14 with Total gives 11. In the pairs 21/22 and 31/32 the first is weekly and the
    // second total; their other periods lead back to 3 or 4. From 41 and 50 the plain numbers
    // apply as well.
    const Case cases[] = {
        { 1, P::Weekly, 2 },
        { 4, P::Total, 1 },
        { 2, P::Yesterday, 3 },
        { 14, P::Total, 11 },
        { 11, P::Weekly, 12 },
        { 12, P::Today, 14 },
        { 13, P::Yesterday, 13 },
        { 21, P::Total, 22 },
        { 22, P::Weekly, 21 },
        { 21, P::Today, 4 },
        { 31, P::Total, 32 },
        { 32, P::Weekly, 31 },
        { 31, P::Yesterday, 3 },
        { 41, P::Total, 1 },
        { 50, P::Weekly, 2 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(LQVevOzevBoardHeaderView::boardTypeForPeriod(c.from, c.period), c.to)
            << c.from << " period " << int(c.period);

    LQVevOzevBoardHeaderView header({ 0, 0, 375, 250 });
    // Type 1 selects the Total button, which makes the first tap below a tap on the current
    // period; it must report nothing.
    header.setBoardType(1);
    std::vector<int> reported;
    header.clickBoardSubTypeBtn = [&](ui::Button &, int type) { reported.push_back(type); };
    header.onClickPeriod(P::Total); // already selected
    header.onClickPeriod(P::Weekly);
    EXPECT_EQ(reported, std::vector<int>({ 2 }));
    EXPECT_TRUE(header.periodButton(P::Weekly).isSelected());
    EXPECT_FALSE(header.periodButton(P::Total).isSelected());
    // The tap moves the selection at once, but the type stays 1 until the owner of the header sets
    // it.
    EXPECT_EQ(header.boardType(), 1) << "the list sets the type";
}

TEST_F(BoardPartsTest, EmptyPodiumDrawsInOnlyWhileEmptyAndANarrowScreenScales)
{
    LQVevOzevBoardHeaderView header({ 0, 0, 375, 250 });
    header.layoutIfNeeded();
    // In an empty podium the side places move 10 inwards and 10 up: the second to the right, the
    // third to the left.
    EXPECT_EQ(header.place(2).view->transform(), QTransform::fromTranslate(10, -10));
    EXPECT_EQ(header.place(3).view->transform(), QTransform::fromTranslate(-10, -10));
    // Filling the second place alone has to reset the third as well.
    header.setupTopWithModel(top("2"));
    header.layoutIfNeeded();
    EXPECT_TRUE(header.place(2).view->transform().isIdentity()) << "undone once a place fills";
    EXPECT_TRUE(header.place(3).view->transform().isIdentity());
    header.clearTopView();
    header.layoutIfNeeded();
    EXPECT_EQ(header.place(2).view->transform(), QTransform::fromTranslate(10, -10));

    // The scale depends on the screen size, so this is set before the narrow header is made.
    ui::Screen::main().setSize({ 320, 568 });
    LQVevOzevBoardHeaderView narrow({ 0, 0, 320, 250 });
    narrow.layoutIfNeeded();
    // This podium is empty too, yet the transform is the plain scale: on a narrow screen the
    // inward shift is not added.
    for (int rank = 1; rank <= 3; ++rank)
        EXPECT_EQ(narrow.place(rank).view->transform(), QTransform::fromScale(0.9, 0.9));
}

TEST_F(BoardPartsTest, MyRankBarShowsTitleAndRank)
{
    struct Case {
        QString title;
        QString rank;
        QString shownTitle;
        QString shownRank;
    };
    // A rank of "0" or "暂无" shows "暂无" without the arrow and replaces the title. An empty rank is
    // not treated that way: the title stays, and the arrow follows two spaces.
    const Case cases[] = {
        { "我的排名", "12", "我的排名", "12 >" },
        { "富豪排行榜", "0", "我的排名", "暂无" },
        { "魅力榜", "暂无", "我的排名", "暂无" },
        { "魅力榜", "", "魅力榜", "  >" },
    };
    auto sheet = std::make_shared<ui::View>(QRectF(0, 0, 375, 50 * 4));
    qreal y = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rank.toStdString());
        auto bar = std::make_shared<LQMyRangeButton>(QRectF(0, y, 375, 44), c.title, c.rank);
        EXPECT_EQ(bar->titleLabel().text(), c.shownTitle);
        EXPECT_EQ(bar->rangeLabel().text(), c.shownRank);
        sheet->addSubview(bar);
        y += 50;
    }
    writePicture(*sheet, "my-rank-bars");
}

TEST_F(BoardPartsTest, MyRankBarReportsEachTapOnce)
{
    // The bar spans y 600 to 644, so the taps at 620 and 640 both land on it, one near each end.
    auto bar = std::make_shared<LQMyRangeButton>(QRectF(0, 600, 375, 44), "我的排名", "3");
    show(bar);
    window->tap({ 40, 620 }); // without a callback nothing happens
    int taps = 0;
    bar->clickHandler = [&] { ++taps; };
    window->tap({ 40, 620 });
    window->tap({ 360, 640 });
    advance(0);
    // Two taps came after the callback was set. The earlier one must not be delivered late, and
    // neither may count twice.
    EXPECT_EQ(taps, 2);
}

} // namespace
