#include "AccountScreenFixture.h"
#include "CollectionView.h"
#include "CollectionViewCell.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQReportViewController.h"
#include "LQSelectImageView.h"
#include "LQTextView.h"
#include "StandinApi.h"

#include <QTemporaryDir>

namespace
{

class ReportScreenTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        ASSERT_TRUE(album.isValid());
        // Two different colours let a test tell the album's pictures apart by a single pixel.
        const Qt::GlobalColor colours[] = { Qt::red, Qt::green };
        for (int i = 0; i < 2; ++i) {
            QImage picture(60, 40, QImage::Format_RGB32);
            picture.fill(colours[i]);
            ASSERT_TRUE(picture.save(album.filePath(QStringLiteral("p%1.png").arg(i))));
        }
        // The setting is shared by the whole process, so it is made before a report screen opens
        // and taken back in TearDown, as the folder goes away with the fixture.
        platform::Settings::shared().set("album-dir", album.path());
        signInAsXiaoming();
        settleSignIn();
    }
    void TearDown() override
    {
        platform::Settings::shared().set("album-dir", "");
        // Lets go of the screen before the base class tears down; as a member it would otherwise
        // live on past that.
        report.reset();
        AccountScreenTest::TearDown();
    }
    LQReportViewController &openReport(const QString &name)
    {
        // The plain root gives the report screen something to close onto, so a stack of one
        // afterwards means that it closed.
        show(std::make_shared<ui::ViewController>());
        report = std::make_shared<LQReportViewController>();
        report->fid = "10002";
        report->name = name;
        nav->pushViewController(report, false);
        advance(kSettleMs);
        return *report;
    }
    void typeReason(const QString &text)
    {
        // Sends each character as its own key event through the window, so the text takes the same
        // path as pressReturn and the screen can react to each key.
        report->textView()->becomeFirstResponder();
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            window->sendKeyPress(&key);
        }
    }
    void pressReturn()
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        window->sendKeyPress(&key);
    }
    void resignKeyboard()
    {
        if (auto *responder = ui::Responder::firstResponder())
            responder->resignFirstResponder();
        advance(kSettleMs);
    }
    // The count covers the pictures plus the add cell, which is there while fewer than six
    // pictures are chosen.
    int cellCount() const { return report->collectionView()->numberOfItemsInSection(0); }
    // Taps grid cell row and picks album picture index in the picker.
    void pickInto(int row, int picture)
    {
        auto cell = report->collectionView()->cellForItemAtIndexPath({ 0, row });
        ASSERT_TRUE(cell) << row;
        tap(*cell);
        advance(kSettleMs);
        ui::ImagePickerController *picker = LQSelectImageView::shareView()->imagePicker();
        ASSERT_TRUE(picker);
        // pictureRect is in the coordinates of the picker's view, while the window's tap needs its
        // own, hence the conversion before taking the centre.
        window->tap(picker->view()->convertRectTo(picker->pictureRect(picture), nullptr).center());
        advance(kSettleMs);
    }
    QList<const StandinHttpRequest *> reportsSent()
    {
        QList<const StandinHttpRequest *> found;
        for (const StandinHttpRequest &request : service.api().received()) {
            if (request.path == "user/userexpose.html")
                found << &request;
        }
        return found;
    }

    QTemporaryDir album;
    // Shared with the navigation stack, so a test can still examine the screen after it has
    // closed.
    std::shared_ptr<LQReportViewController> report;
};

} // namespace

TEST_F(ReportScreenTest, TitleNamesTheReportedUser)
{
    // Without a name the title is the bare verb, with no gap or placeholder after it.
    const std::pair<QString, QString> cases[] = { { "小红", "举报小红" }, { "", "举报" } };
    for (const auto &[name, title] : cases)
        EXPECT_EQ(openReport(name).title(), title);
}

TEST_F(ReportScreenTest, ABlankReasonIsRefusedBeforeAnythingIsSent)
{
    openReport("小红");
    typeReason(" \t  ");
    resignKeyboard();
    tap(*report->reportButton());
    EXPECT_EQ(toast(), "请填写举报理由。");
    EXPECT_TRUE(reportsSent().isEmpty());
    // Nothing was started, so the button must remain usable for a corrected reason.
    EXPECT_TRUE(report->reportButton()->isEnabled());
}

TEST_F(ReportScreenTest, ALineBreakSendsOnceEvenWhenTypedTwice)
{
    openReport("小红");
    typeReason("  骗子 ");
    pressReturn();
    EXPECT_FALSE(report->textView()->text().contains('\n')) << "the line break is not entered";
    // Return alone starts the report, and the sending state is set before the key call returns.
    // That is what lets the second Return be ignored.
    EXPECT_TRUE(report->isSending());
    EXPECT_FALSE(report->reportButton()->isEnabled());
    pressReturn(); // while the first report is on its way
    ASSERT_TRUE(lqtest::waitUntil([this] { return !report->isSending(); }));
    advance(kSettleMs);
    const auto sent = reportsSent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]->params.value("suspectid").toString(), "10002");
    EXPECT_EQ(sent[0]->params.value("reason").toString(), "骗子") << "blanks cut from both ends";
    EXPECT_TRUE(sent[0]->parts.isEmpty());
    EXPECT_EQ(toast(), "举报成功");
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "the screen closes";
}

TEST_F(ReportScreenTest, SixPicturesLeaveNoAddCellAndATappedPictureIsReplaced)
{
    openReport("小红");
    // An empty report shows one cell, the add cell, recognised below by its picture.
    EXPECT_EQ(cellCount(), 1);
    auto addCell = report->collectionView()->cellForItemAtIndexPath({ 0, 0 });
    ASSERT_TRUE(addCell);
    auto *shown = dynamic_cast<ui::ImageView *>(addCell->contentView().viewWithTag(1));
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->image().isNull());
    EXPECT_EQ(shown->image().bitmap(), ui::Image::named("zone_report_add_img").bitmap());
    // On pass i the tapped cell i is the add cell. The first pick leaves 1 picture and 2 cells,
    // the fifth 5 and 6, and the sixth 6 and still 6, because the add cell gives way.
    for (int i = 0; i < 6; ++i) {
        pickInto(i, 0);
        EXPECT_EQ(report->imageArray().size(), i + 1);
        EXPECT_EQ(cellCount(), std::min(i + 2, 6));
    }
    ui::CollectionView &grid = *report->collectionView();
    const QRectF first = grid.cellForItemAtIndexPath({ 0, 0 })->frame();
    EXPECT_DOUBLE_EQ(first.width(), grid.bounds().height() / 2 - 10)
        << "two rows fill the grid's height";
    EXPECT_DOUBLE_EQ(grid.cellForItemAtIndexPath({ 0, 3 })->frame().x(), first.x())
        << "three to a row";
    EXPECT_GT(grid.cellForItemAtIndexPath({ 0, 5 })->frame().y(), first.y());
    const QColor before = report->imageArray()[2].pixelColor(1, 1);
    // Cell 2 holds album picture 0, red, and picking picture 1, green, must change its pixel while
    // the count stays at six.
    pickInto(2, 1);
    EXPECT_EQ(report->imageArray().size(), 6) << "a picture is replaced, not added";
    EXPECT_NE(report->imageArray()[2].pixelColor(1, 1), before);

    typeReason("广告");
    resignKeyboard();
    tap(*report->reportButton());
    ASSERT_TRUE(lqtest::waitUntil([this] { return !report->isSending(); }));
    const auto sent = reportsSent();
    ASSERT_EQ(sent.size(), 1);
    QStringList names;
    for (const StandinUploadPart &part : sent[0]->parts)
        names << part.name;
    // Sorted because the check is about the six part names, not the order in which they arrive.
    names.sort();
    EXPECT_EQ(names, (QStringList { "file0", "file1", "file2", "file3", "file4", "file5" }));
}

TEST_F(ReportScreenTest, AFailedReportKeepsReasonAndPictures)
{
    service.api().addHandler(
        "user/userexpose.html",
        [](const StandinHttpRequest &) { return StandinApi::failure(-5, "举报太频繁"); },
        StandinApi::Access::SignedIn);
    openReport("小红");
    pickInto(0, 0);
    typeReason("广告");
    resignKeyboard();
    tap(*report->reportButton());
    ASSERT_TRUE(lqtest::waitUntil([this] { return !report->isSending(); }));
    advance(kSettleMs);
    EXPECT_EQ(toast(), "举报太频繁");
    EXPECT_TRUE(report->reportButton()->isEnabled());
    EXPECT_EQ(report->textView()->text(), "广告");
    EXPECT_EQ(report->imageArray().size(), 1);
    // The screen stays open with its entries, so the user can send again without starting over.
    EXPECT_EQ(top(), report.get());
}
