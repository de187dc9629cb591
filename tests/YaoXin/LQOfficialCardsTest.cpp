// The official list's cards on their own: which card a type gets, the row
// heights, the marks and colours read from the items, and the fixes for a
// reused update notice, odd rank changes and unknown levels; the recommended
// anchors' card strip and grid choices.
#include "Button.h"
#include "CollectionView.h"
#include "ContrastRatio.h"
#include "CustomCardView.h"
#include "Font.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQCacheDataShare.h"
#include "LQLevelDataModel.h"
#include "LQNotificationLiveEndTableViewCell.h"
#include "LQNotificationRankChangeTableViewCell.h"
#include "LQNotificationRechargeTableViewCell.h"
#include "LQNotificationRuardChangeTableViewCell.h"
#include "LQOfficialCardCell.h"
#include "LQOfficialItemLinesView.h"
#include "LQOfficialMultiLineTableViewCell.h"
#include "LQOfficialSingleLineTableViewCell.h"
#include "LQOfficialTimeTableViewCell.h"
#include "LQOfficialUpdateTableViewCell.h"
#include "LQOfficialViewController.h"
#include "LQRecommendStyle.h"
#include "LQRecommendedCell.h"
#include "LQRecommendedHosterView.h"
#include "LQYaoXinStyle.h"
#include "Label.h"
#include "RichTextLabel.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "TableView.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

using Kind = LQOfficialMessageModel::RowKind;

LQOfficialMessageModel officialRecord(const QVariantMap &fields)
{
    LQOfficialMessageModel model;
    model.setValueWithDict(fields);
    return model;
}

QVariantList officialItems(int count)
{
    QVariantList items;
    for (int i = 0; i < count; ++i)
        items << QVariantMap { { "name", QString("第%1项").arg(i) },
            { "cont", QString::number(i) } };
    return items;
}

QColor colourAt(const ui::AttributedString &text, int index)
{
    return text.attributesAt(index).foregroundColor.value_or(QColor());
}

// The stand-in's level table.
void loadOfficialLevels()
{
    LQCacheDataShare::resetShareStore();
    QFile file(lqtest::standinDataDir() + "/config/level.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    LQModelArray entries;
    for (const QVariant &entry :
        QJsonDocument::fromJson(file.readAll()).object().toVariantMap().value("data").toList())
        entries.append(LQBaseModel::initWithJsonDict<LQLevelDataModel>(entry));
    entries.append(LQBaseModel::initWithJsonDict<LQLevelDataModel>(
        QVariantMap { { "level", "50" }, { "color", "ffffff" }, { "icon", "level/50.png" } }));
    LQCacheDataShare::shareStore()->setLevelModelArray(entries);
}

TEST(LQOfficialRowKind, EveryTypeHasItsCardAndOthersAnEmptyRow)
{
    const struct {
        QString type;
        Kind kind;
    } cases[] = {
        { "-1", Kind::Time },
        { "0", Kind::MultiLine },
        { "", Kind::MultiLine },
        { "abc", Kind::MultiLine },
        { "10", Kind::MultiLine },
        { "11", Kind::MultiLine },
        { "1", Kind::SingleLine },
        { "2", Kind::Image },
        { "3", Kind::Update },
        { "4", Kind::Recharge },
        { "5", Kind::Recharge },
        { "6", Kind::GuardChange },
        { "7", Kind::LiveEnd },
        { "8", Kind::RankChange },
        { "12", Kind::RankChange },
        { "9", Kind::RichLevel },
        { "14", Kind::OnlineLevel },
        { "13", Kind::Empty },
        { "15", Kind::Empty },
        { "-2", Kind::Empty },
        { "99", Kind::Empty },
        { " 7", Kind::LiveEnd },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        EXPECT_EQ(LQOfficialMessageModel::rowKindOfType(c.type), c.kind);
        if (c.kind == Kind::Empty) {
            EXPECT_EQ(LQOfficialViewController::getCellHeightWithModel(
                          officialRecord({ { "type", c.type } })),
                0);
        }
    }
}

TEST(LQOfficialHeights, FollowTheirFormulas)
{
    const QString longLink
        = "活动详情 http://127.0.0.1:18080/web/activity.html?from=official&campaign=anniversary"
          "&page=1&section=rewards&lang=zh-CN";
    const qreal line = LQOfficialCard::measuredHeight("一行", ui::Font::system(16));
    const qreal content = LQOfficialCard::measuredHeight("正文", ui::Font::system(16));
    ASSERT_GT(content, 0);
    const struct {
        const char *what;
        QVariantMap fields;
        qreal height;
    } cases[] = {
        { "multi-line, no items, no text", { { "type", "0" } }, 119 },
        { "multi-line, 3 items", { { "type", "0" }, { "items", officialItems(3) } }, 84 + 119 },
        { "multi-line, 2 items and text",
            { { "type", "10" }, { "items", officialItems(2) }, { "content", "正文" } },
            std::ceil(56 + 119 + content) },
        { "guard change, 4 items", { { "type", "6" }, { "items", officialItems(4) } }, 199 },
        { "guard change, none", { { "type", "6" } }, 87 },
        { "recharge, 3 items", { { "type", "4" }, { "items", officialItems(3) } }, 199 },
        { "recharge, none", { { "type", "5" } }, 115 },
        { "update, empty texts", { { "type", "3" } }, 159 },
        { "rank change", { { "type", "8" }, { "items", officialItems(4) } }, 220 },
        { "rich level", { { "type", "9" }, { "items", officialItems(4) } }, 216 },
        { "online level", { { "type", "14" } }, 207 },
        { "time row", { { "type", "-1" } }, 44 },
        { "live end, no items", { { "type", "7" } }, 220 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            LQOfficialViewController::getCellHeightWithModel(officialRecord(c.fields)), c.height);
    }
    // A single line grows by the lines its long link wraps to.
    const qreal shortCard = LQOfficialViewController::getCellHeightWithModel(
        officialRecord({ { "type", "1" }, { "content", "一行" } }));
    const qreal longCard = LQOfficialViewController::getCellHeightWithModel(
        officialRecord({ { "type", "1" }, { "content", longLink } }));
    EXPECT_EQ(
        shortCard, std::ceil(45 + LQOfficialSingleLineTableViewCell::fittedHeight("一行", 0)));
    EXPECT_GE(longCard - shortCard, 2 * line) << "the link wraps to three lines at least";
    LQOfficialSingleLineTableViewCell cell;
    cell.setFrame(QRectF(0, 0, 375, longCard));
    cell.setDataWithModel(officialRecord({ { "content", longLink } }));
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.contentAttrLabel().links().size(), 1u) << "the whole address is one link";
    EXPECT_LE(cell.contentAttrLabel().frame().bottom(), longCard) << "the row holds the whole text";
}

TEST(LQOfficialMarks, ASpanColoursOnlyWhenItIsTwoNumbersInsideTheText)
{
    const QString line = "守护期限至月底了"; // eight characters
    const struct {
        const char *mark;
        bool clamp;
        int first;
        int length; // 0: plain
    } cases[] = {
        { "5-7", false, 5, 3 },
        { "3-3", false, 3, 1 },
        { "0-1", false, 0, 2 },
        { "5", false, 0, 0 },
        { "1-2-3", false, 0, 0 },
        { "7-3", false, 0, 0 },
        { "-1-3", false, 0, 0 },
        { "a-b", false, 0, 0 },
        { "2-x", false, 0, 0 },
        { "8-9", false, 0, 0 },
        { "6-40", false, 0, 0 },
        { "", false, 0, 0 },
        { "6-40", true, 6, 2 },
        { "8-9", true, 0, 0 },
        { "7-3", true, 0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mark << (c.clamp ? " (kept inside)" : ""));
        const ui::AttributedString text
            = LQOfficialCard::markedText(line, c.mark, "#ff0000", c.clamp);
        for (int i = 0; i < line.size(); ++i) {
            const bool red = c.length > 0 && i >= c.first && i < c.first + c.length;
            EXPECT_EQ(colourAt(text, i), red ? QColor(Qt::red) : QColor()) << "at " << i;
        }
    }
}

// The time row's text reads on its pill, measured from the drawn pixels
// (the row drawn without its text) on the list's own grey.
TEST(LQOfficialCards, TheTimeReadsOnItsPill)
{
    auto page = std::make_shared<ui::View>(QRectF(0, 0, 375, 30));
    page->setBackgroundColor(LQYaoXinStyle::kListBackground);
    auto row = std::make_shared<LQOfficialTimeTableViewCell>(LQOfficialTimeTableViewCell::kReuseId);
    row->setFrame(page->bounds());
    page->addSubview(row);
    row->setDataWithModel(officialRecord({ { "type", "-1" }, { "pushtime", "1765700000" } }));
    row->layoutIfNeeded();
    ui::Label &title = *row->timeButton().titleLabel();
    ASSERT_FALSE(title.text().isEmpty());
    constexpr qreal kScale = 2;
    const QColor ink = title.textColor();
    title.setHidden(true);
    const QImage under = ui::snapshot(*page, kScale);
    title.setHidden(false);
    lqtest::saveSnapshot(ui::snapshot(*page, kScale), "official-time-pill");
    const QRectF box = title.convertRectTo(title.bounds(), page.get());
    double least = 100;
    for (int y = int(box.top() * kScale); y < int(box.bottom() * kScale); ++y) {
        for (int x = int(box.left() * kScale); x < int(box.right() * kScale); ++x)
            least = std::min(least, lqtest::contrast(ink, under.pixelColor(x, y)));
    }
    EXPECT_GE(least, 4.5) << ink.name().toStdString();
}

TEST(LQOfficialCards, AReusedUpdateNoticeShowsNoEarlierText)
{
    LQOfficialUpdateTableViewCell cell;
    cell.setDataWithModel(officialRecord({ { "type", "3" }, { "content", "旧内容" },
        { "items", QVariantList { QVariantMap { { "cont", "旧说明" } } } } }));
    EXPECT_EQ(cell.contentLabel().text(), "旧内容");
    EXPECT_EQ(cell.contLabel().text(), "旧说明");
    cell.setDataWithModel(officialRecord(
        { { "type", "3" }, { "title", "新版本" }, { "items", QVariantList { QVariantMap {} } } }));
    EXPECT_EQ(cell.contentLabel().text(), "");
    EXPECT_EQ(cell.contLabel().text(), "");
    EXPECT_EQ(cell.titleLabel().text(), "新版本");
}

TEST(LQOfficialCards, ARankChangeReadsWhatItHasAndColoursInsideTheName)
{
    loadOfficialLevels();
    LQNotificationRankChangeTableViewCell cell;
    cell.setDataWithModel(officialRecord({ { "type", "8" },
        { "items",
            QVariantList { QVariantMap { { "name", "昨日排名" }, { "cont", "第12名" } },
                QVariantMap { { "cont", "上升↑" }, { "color", "#00ff00" } },
                QVariantMap { { "name", "魅力值" }, { "cont", "238" } },
                QVariantMap {
                    { "name", "超越小鹿" }, { "cont", "0-1" }, { "color", "#ff0000" } } } } }));
    const ui::AttributedString rise = cell.items2ContLabel().attributedText();
    EXPECT_EQ(colourAt(rise, 0), QColor(Qt::green));
    EXPECT_LT(rise.attributesAt(2).font.value_or(QFont()).pointSizeF(),
        cell.titleLabel().font().pointSizeF())
        << "the arrow is drawn smaller";
    const ui::AttributedString title = cell.items4ContButton().titleLabel()->attributedText();
    EXPECT_EQ(colourAt(title, 0), QColor(Qt::red));
    EXPECT_EQ(colourAt(title, 1), QColor(Qt::red));
    EXPECT_EQ(colourAt(title, 2), QColor());

    // No "cont" in the second item, a range past the name, too few items.
    cell.setDataWithModel(officialRecord({ { "type", "12" },
        { "items",
            QVariantList { QVariantMap { { "name", "今日排名" } },
                QVariantMap { { "color", "#00ff00" } }, QVariantMap {},
                QVariantMap { { "name", "被木木" }, { "cont", "1-30" }, { "color", "#ff0000" },
                    { "level", "99" } } } } }));
    EXPECT_EQ(cell.items2ContLabel().text(), "");
    EXPECT_EQ(cell.items1ContLabel().text(), "");
    EXPECT_EQ(cell.items3NameLabel().text(), "");
    const ui::AttributedString past = cell.items4ContButton().titleLabel()->attributedText();
    EXPECT_EQ(colourAt(past, 0), QColor());
    EXPECT_EQ(colourAt(past, 1), QColor(Qt::red));
    EXPECT_EQ(colourAt(past, 2), QColor(Qt::red));
    EXPECT_TRUE(cell.items4ContButton().image().isNull()) << "level 99 has no badge";
    cell.setDataWithModel(officialRecord({ { "type", "8" }, { "title", "空" } }));
    EXPECT_EQ(cell.items4ContButton().titleLabel()->attributedText().string(), "");
}

TEST(LQOfficialCards, ItemLinesShowTheirCurrencyAndColour)
{
    LQNotificationRechargeTableViewCell cell;
    cell.setFrame(QRectF(0, 0, 375, 250));
    cell.setDataWithModel(officialRecord({ { "type", "4" },
        { "items",
            QVariantList { QVariantMap { { "name", "金额" }, { "cont", "600" },
                               { "icon", "diamond" }, { "color", "#ff0000" } },
                QVariantMap { { "name", "赠送" }, { "cont", "60" }, { "icon", "coin" } },
                QVariantMap { { "name", "订单" }, { "cont", "LQ1" }, { "icon", "gold" } } } } }));
    cell.layoutIfNeeded();
    LQOfficialItemLinesView &lines = cell.tableView();
    lines.layoutIfNeeded();
    const struct {
        QString image;
        QColor colour;
    } expected[] = { { "common_assets_diamond_23x23", Qt::red },
        { "common_assets_gold_23x23", Qt::black }, { "", Qt::black } };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto line = static_cast<ui::TableView &>(lines).cellForRowAtIndexPath({ 0, row });
        ASSERT_TRUE(line);
        auto *value = dynamic_cast<ui::Button *>(
            line->contentView().viewWithTag(LQOfficialItemLinesView::kValueTag));
        ASSERT_TRUE(value);
        EXPECT_EQ(value->image(),
            expected[row].image.isEmpty() ? ui::Image() : ui::Image::named(expected[row].image));
        EXPECT_EQ(value->titleColor(), expected[row].colour);
        EXPECT_EQ(value->frame().x(), LQOfficialItemLinesView::kValueX);
    }
}

TEST(LQOfficialCards, ALiveEndReadsCountsByPositionWithDefaults)
{
    LQNotificationLiveEndTableViewCell cell;
    const struct {
        QVariantList items;
        QString time, bond, watch, like, free;
    } cases[] = {
        { {}, "", "+0", "0人围观", "+0", "" },
        { { QVariantMap { { "cont", "01:00" } }, QVariantMap { { "cont", "12" } } }, "01:00", "+12",
            "0人围观", "+0", "" },
        { { QVariantMap { { "cont", "t" } }, QVariantMap { { "cont", "x" } },
              QVariantMap { { "cont", "3560.5" } }, QVariantMap { { "cont", "98" } },
              QVariantMap { { "cont", "谢谢" } } },
            "t", "+0", "3560人围观", "+98", "谢谢" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.items.size());
        cell.setDataWithModel(officialRecord(
            { { "type", "7" }, { "items", c.items }, { "content", "排名↑3，人气↓2" } }));
        EXPECT_EQ(cell.timeLabel().text(), c.time);
        EXPECT_EQ(cell.bondLabel().text(), c.bond);
        EXPECT_EQ(cell.watchLabel().text(), c.watch);
        EXPECT_EQ(cell.likeLabel().text(), c.like);
        EXPECT_EQ(cell.contentLabel().text(), c.free);
    }
    const ui::AttributedString result = cell.resultLabel().attributedText();
    const qreal small = ui::Font::pointSize(cell.titleLabel().font()) * 0.7;
    EXPECT_DOUBLE_EQ(ui::Font::pointSize(result.attributesAt(2).font.value_or(QFont())), small);
    EXPECT_DOUBLE_EQ(ui::Font::pointSize(result.attributesAt(7).font.value_or(QFont())), small);
    EXPECT_FALSE(result.attributesAt(0).font.has_value())
        << "other characters keep the label's font";
}

TEST(LQOfficialLinks, OnlyWebAddressesWithAHostOpen)
{
    const struct {
        QString link;
        QString opened;
    } cases[] = {
        { "http://127.0.0.1:18080/web/help.html", "http://127.0.0.1:18080/web/help.html" },
        { "HTTPS://example.com/a?b=1#c", "HTTPS://example.com/a?b=1#c" },
        { "www.example.com/path?q=1", "http://www.example.com/path?q=1" },
        { "WWW.example.com", "http://WWW.example.com" },
        { "ftp://127.0.0.1/rules.txt", "" },
        { "file:///etc/passwd", "" },
        { "data:text/html,<b>x</b>", "" },
        { "tel:4008001234", "" },
        { "javascript:alert(1)", "" },
        { "http:///nohost", "" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LQOfficialViewController::openableAddress(c.link), c.opened)
            << c.link.toStdString();
}

TEST(CustomCardViewStrip, SexWordAgeGapAndNameColour)
{
    loadOfficialLevels();
    const struct {
        QString sex, age, level;
        QString sexWord;
        bool ageShown;
        QColor name;
    } cases[] = {
        { "1", "22", "12", "帅哥", true, QColor("#2196f3") },
        { "2", "0", "0", "美女", false, Qt::white },
        { "", "25", "99", "美女", true, Qt::white }, // a level the table lacks names in white
        { "0", "", "50", "美女", false, Qt::white },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
            << "sex " << c.sex.toStdString() << " age " << c.age.toStdString());
        auto model = std::make_shared<LQRecommendedModel>();
        model->setValueWithDict(QVariantMap { { "uid", "1" }, { "nickname", "小鹿" },
            { "sex", c.sex }, { "age", c.age }, { "level", c.level }, { "addr", "杭州" } });
        CustomCardView card(QRectF(0, 0, 375, 395));
        card.installData(model);
        EXPECT_EQ(card.sexLabel().text(), c.sexWord);
        EXPECT_EQ(card.ageLabel().text().isEmpty(), !c.ageShown);
        const qreal gap = card.addressLabel().frame().x() - card.sexLabel().frame().right();
        if (c.ageShown)
            EXPECT_GT(gap, CustomCardView::kGap + 1) << "the age sits between";
        else
            EXPECT_DOUBLE_EQ(gap, CustomCardView::kGap) << "no age: the place follows the sex word";
        EXPECT_EQ(card.nameLabel().textColor(), c.name);
    }
}

TEST(LQRecommendedGrid, ChosenSetAndFollowButton)
{
    LQCacheDataShare::resetShareStore();
    const QVariantList anchors { QVariantMap { { "uid", "1" }, { "nickname", "甲" } },
        QVariantMap { { "uid", "2" }, { "nickname", "乙" } },
        QVariantMap { { "nickname", "无名" } } };
    LQRecommendedHosterView grid(QRectF(0, 0, 375, 500), anchors, true);
    grid.layoutIfNeeded();
    grid.collectionView().layoutIfNeeded();
    auto mark = [&](int row) {
        auto cell = std::dynamic_pointer_cast<LQRecommendedCell>(
            grid.collectionView().cellForItemAtIndexPath({ 0, row }));
        return cell && cell->isChosen();
    };
    QStringList chosen = grid.chosenUids();
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (QStringList { "1", "2" }));
    EXPECT_TRUE(mark(0));
    EXPECT_FALSE(mark(2)) << "an anchor without a uid starts unmarked";
    EXPECT_TRUE(grid.followBtn().isEnabled());
    EXPECT_EQ(grid.followBtn().backgroundColor(), LQRecommendStyle::kFollowGold);

    const struct {
        int tapped;
        QStringList chosen;
        bool enabled;
        QColor colour;
    } steps[] = {
        { 0, { "2" }, true, LQRecommendStyle::kFollowDark },
        { 1, {}, false, LQRecommendStyle::kFollowOff },
        { 2, {}, false, LQRecommendStyle::kFollowOff }, // marks, but nothing to follow
        { 1, { "2" }, true, LQRecommendStyle::kFollowDark },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.tapped);
        grid.selectItem(step.tapped);
        EXPECT_EQ(grid.chosenUids(), step.chosen);
        EXPECT_EQ(grid.followBtn().isEnabled(), step.enabled);
        EXPECT_EQ(grid.followBtn().backgroundColor(), step.colour);
    }
    EXPECT_TRUE(mark(2)) << "its mark still toggles";
}

TEST(LQRecommendedGrid, ABadListIsLoggedAndSkipped)
{
    LQRecommendedHosterView notAList(QRectF(0, 0, 375, 500), QVariant("list"), false);
    EXPECT_TRUE(notAList.dataSource().isEmpty());
    LQRecommendedHosterView mixed(QRectF(0, 0, 375, 500),
        QVariantList { QVariant("x"), QVariantMap { { "uid", "7" } }, QVariant(3) }, false);
    ASSERT_EQ(mixed.dataSource().size(), 1);
    EXPECT_EQ(mixed.chosenUids(), QStringList { "7" });
    EXPECT_EQ(mixed.titleImage().image(), ui::Image::named(LQRecommendStyle::kTitleSmall));
}

} // namespace
